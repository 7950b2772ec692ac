/*
 * Passes velocities between glm and the Bullet body, and tells the physics system whenever the
 * component comes or goes. Nothing here creates or frees bulletBody_.
 */
#include "platform/physics/rigid_body.h"

#include <btBulletDynamicsCommon.h>

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/core/scene_object.h"

namespace hd {

glm::vec3 RigidBody::velocity() const {
  if (!bulletBody_ || isKinematic) return glm::vec3(0.0f);
  const btVector3& v = bulletBody_->getLinearVelocity();
  return {v.x(), v.y(), v.z()};
}

void RigidBody::setVelocity(const glm::vec3& v) {
  // Without a body the value is dropped, not kept for later.
  if (bulletBody_) {
    bulletBody_->setLinearVelocity(btVector3(v.x, v.y, v.z));
    // A sleeping body would ignore its new velocity until something woke it.
    bulletBody_->activate(true);
  }
}

void RigidBody::onActivate() {
  if (PhysicsSystem* p = physicsOf(engine())) p->moverChanged(object());
}

void RigidBody::onDeactivate() {
  if (PhysicsSystem* p = physicsOf(engine())) p->moverChanged(object());
}

void RigidBody::onDestroy() {
  if (PhysicsSystem* p = physicsOf(engine())) p->moverChanged(object());
}

}  // namespace hd
