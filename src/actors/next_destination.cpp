/*
 * Hands out the next leg of a route, swapping between two neighbouring points on each request. The
 * trigger can switch that off: once it meets a chasing watcher, each answer is that watcher's own
 * object and the alternation stops where it was.
 */
#include "actors/next_destination.h"

#include "actors/teacher_controller.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {

hd::ObjectRef NextDestination::GetDestination() {
  if (target) return playerPosition;
  if (direction == 1) {
    direction = 0;
    return prevPoint;
  }
  direction = 1;
  return nextPoint;
}

void NextDestination::drawDebug(std::vector<hd::DebugLine>& out) const {
  if (!nextPoint) return;
  const glm::vec3 lift(0, 0.1f, 0);
  out.push_back({object().transform().position() + lift, nextPoint->transform().position() + lift,
                 target ? hd::Color{1, 0.2f, 0.2f, 1} : hd::Color{0.3f, 0.9f, 1, 1}});
}

void NextDestination::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  hd::Ref<TeacherController> watcher = other->object().getComponent<TeacherController>();
  if (watcher && watcher->isPlayer) {
    // Nothing here clears this again; a later chasing watcher only replaces the object handed out.
    target = true;
    playerPosition = watcher->objectRef();
  }
}

}  // namespace game
