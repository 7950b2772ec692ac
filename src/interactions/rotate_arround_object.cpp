/*
 * Orbits in per-frame steps from wherever the object stands, so its starting position sets the
 * radius and height.
 */
#include "interactions/rotate_arround_object.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace game {

void RotateArroundObject::onFrame() {
  if (!target) {
    if (!warned_)
      engine().log().warning("RotateArroundObject on '{}' has no target: it stands still", object().path());
    warned_ = true;
    return;
  }
  const glm::vec3 centre = target->transform().position();
  hd::Transform& t = object().transform();
  // At speed 5, a 0.02 s frame turns 0.1 degrees; lookAt comes after because it needs the new
  // position.
  t.rotateAround(centre, {0.0f, 1.0f, 0.0f}, speed * engine().time().deltaTime());
  t.lookAt(centre);
}

}  // namespace game
