#include "interactions/door_trigger.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
bool isPlayer(const hd::Ref<hd::Collider>& other) { return other && other->object().tag() == "Player"; }
}  // namespace

void DoorTrigger::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  if (isPlayer(other)) swing(true);
}

void DoorTrigger::onTriggerLeave(const hd::Ref<hd::Collider>& other) {
  if (isPlayer(other)) swing(false);
}

void DoorTrigger::swing(bool open) {
  stopAllSequences();
  // Each swing works on its door: it ends by itself if the door is destroyed while it turns.
  for (const hd::Ref<Door>& door : {Door_1, Door_2})
    if (door) startSequence(open ? door->Open() : door->Close(), *door, open ? "Open" : "Close");
}

}  // namespace game
