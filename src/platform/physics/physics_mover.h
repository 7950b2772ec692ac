// What makes a scene object a moving object for the physics world: a component that moves its object
// (a rigid body, a character controller, a vehicle, a navigation agent) derives from PhysicsMover.
// Colliders on a moving object and on descendants with no moving object of their own belong to it.
#pragma once

namespace hd {

class SceneObject;

class PhysicsMover {
 public:
  virtual ~PhysicsMover() = default;
  /// True when the mover puts its own collision object into the Bullet world (the character
  /// controller); its solid colliders then get no kinematic stand-in there.
  virtual bool ownsBulletPresence() const { return false; }
  /// Called at each physics step, after the physics-step hooks and before Bullet's world steps, for
  /// every mover on an active object (enabled or not), in depth-first order: bring Bullet's side up
  /// to the object's transform where it was moved directly, and apply this step's input.
  virtual void beforeWorldStep(double /*stepSeconds*/) {}
  /// After the world step, before trigger and contact notifications are evaluated: write Bullet's
  /// results to the object's transform.
  virtual void afterWorldStep() {}
};

/// True when one of the object's components is a PhysicsMover.
bool isMovingObject(const SceneObject& object);
/// The nearest moving object at or above `object`, or null: the object its colliders belong to.
SceneObject* movingObjectOf(const SceneObject& object);

}  // namespace hd
