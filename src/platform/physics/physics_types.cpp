/*
 * Binds each component's registered name to pointers to its public members, so a renamed or
 * retyped member must be changed here too.
 */
#include "platform/physics/physics_types.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/type_registry.h"

namespace hd {

void registerPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Collider>("Collider").field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
  // Collider is named as the base, so its two fields are not listed again for each shape.
  r.add<BoxCollider, Collider>("BoxCollider").field("size", &BoxCollider::size);
  r.add<SphereCollider, Collider>("SphereCollider").field("radius", &SphereCollider::radius);
  r.add<CapsuleCollider, Collider>("CapsuleCollider")
      .field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
  r.add<RigidBody>("RigidBody")
      .field("mass", &RigidBody::mass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("useGravity", &RigidBody::useGravity);
}

}  // namespace hd
