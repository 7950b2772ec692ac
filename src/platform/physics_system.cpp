/*
 * Owns the Bullet dynamics world and the parts it is built from in a private Impl, and converts
 * its gravity to and from glm.
 */
#include "platform/physics_system.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/rigid_body.h"

namespace hd {

struct PhysicsSystem::Impl {
  explicit Impl(Engine& e) : engine(e) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet's ghost objects are told of their overlaps through this callback. The constructor
    // body runs after all members are built, so ghostPairs already exists.
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  }
  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // Keeps pointers to the four parts passed in, so it must stay declared below them: members are
  // built in order and destroyed in reverse.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btGhostPairCallback ghostPairs;
};

PhysicsSystem::PhysicsSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Defaulted here because unique_ptr can delete Impl only where its definition is known.
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* physicsOf(Engine& engine) { return engine.findSystem<PhysicsSystem>(); }

btDiscreteDynamicsWorld& PhysicsSystem::world() { return impl_->world; }
glm::vec3 PhysicsSystem::gravity() const {
  btVector3 g = impl_->world.getGravity();
  return {g.x(), g.y(), g.z()};
}
// Bullet also hands the new value to awake bodies already in the world, unless they are flagged to
// ignore world gravity.
void PhysicsSystem::setGravity(const glm::vec3& g) { impl_->world.setGravity(btVector3(g.x, g.y, g.z)); }

std::optional<RayHit> PhysicsSystem::raycast(const glm::vec3&, const glm::vec3&, float, uint32_t, TriggerQuery) {
  return std::nullopt;
}
std::vector<Ref<Collider>> PhysicsSystem::overlapSphere(const glm::vec3&, float, uint32_t, TriggerQuery) { return {}; }
void PhysicsSystem::sync() {}
void PhysicsSystem::colliderAdded(Collider&) {}
void PhysicsSystem::colliderRemoved(Collider&) {}
void PhysicsSystem::moverChanged(SceneObject&) {}
void PhysicsSystem::physicsStep(double) {}
void PhysicsSystem::objectDeactivated(SceneObject&) {}
void PhysicsSystem::componentDestroyed(Component&) {}

}  // namespace hd
