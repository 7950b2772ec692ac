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

void NextDestination::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  hd::Ref<TeacherController> watcher = other->object().getComponent<TeacherController>();
  if (watcher && watcher->isPlayer) {
    target = true;
    playerPosition = watcher->objectRef();
  }
}

}  // namespace game
