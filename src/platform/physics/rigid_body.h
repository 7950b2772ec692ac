// A rigid body: makes its object a moving object whose place the physics world computes (dynamic) or
// follows from the transform (kinematic). Its shape is made of the solid colliders on the object and on
// descendants that have no body of their own.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/physics/bullet_access.h"
#include "platform/physics/physics_mover.h"

class btRigidBody;

namespace hd {

class RigidBody : public Component, public PhysicsMover {
 public:
  /// Kilograms; a dynamic body needs a mass above 0 (0 counts as 1).
  float mass = 1.0f;
  /// Kinematic: moved by its transform only, pushes dynamic bodies, is pushed by nothing. Read at
  /// every physics step, so it may be switched at any time.
  bool isKinematic = false;
  bool useGravity = true;

  /// World velocity in units per second (0 outside the physics world and for kinematic bodies).
  glm::vec3 velocity() const;
  void setVelocity(const glm::vec3& v);

  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;

  /// The Bullet body while the body is in the physics world, else null.
  btRigidBody* bulletBody(BulletAccess) const { return bulletBody_; }

 private:
  friend class PhysicsSystem;
  btRigidBody* bulletBody_ = nullptr;
};

}  // namespace hd
