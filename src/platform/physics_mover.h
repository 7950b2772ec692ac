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
};

/// True when one of the object's components is a PhysicsMover.
bool isMovingObject(const SceneObject& object);
/// The nearest moving object at or above `object`, or null: the object its colliders belong to.
SceneObject* movingObjectOf(const SceneObject& object);

}  // namespace hd
