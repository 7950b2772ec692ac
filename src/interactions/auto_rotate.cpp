/*
 * Applies a fixed turn in each physics step, in the prop's own space or the world's.
 */
#include "interactions/auto_rotate.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace game {

void AutoRotate::onPhysicsStep() {
  // With Axis (0, 1, 0), speed 5 and a step of 0.02 s, this is 0.1 degrees about y.
  const glm::vec3 turn = Axis * speed * engine().time().physicsStepUnscaled();
  if (_RotSpace == RotationalSpace::Self)
    object().transform().rotateSelf(turn);
  else if (_RotSpace == RotationalSpace::World)
    object().transform().rotateWorld(turn);
}

}  // namespace game
