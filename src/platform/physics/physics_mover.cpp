/*
 * Finds the object a collider moves with by casting components to PhysicsMover, starting at the
 * object itself and climbing its parents until one matches.
 */
#include "platform/physics/physics_mover.h"

#include "platform/core/scene_object.h"

namespace hd {

bool isMovingObject(const SceneObject& object) {
  for (auto& c : object.components())
    if (dynamic_cast<const PhysicsMover*>(c.get())) return true;
  return false;
}

SceneObject* movingObjectOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (isMovingObject(*o)) return const_cast<SceneObject*>(o);
  return nullptr;
}

}  // namespace hd
