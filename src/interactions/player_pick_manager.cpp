#include "interactions/player_pick_manager.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {

// Puts an IK target where a grip point is: world position, then world rotation. A character
// without an IK setup (no target) or an item without that grip point leaves the target alone.
void placeAt(const hd::ObjectRef& target, const hd::ObjectRef& gripPoint) {
  if (!target || !gripPoint) return;
  target->transform().setPosition(gripPoint->transform().position());
  target->transform().setRotation(gripPoint->transform().rotation());
}

void setWeight(const hd::Ref<hd::RigLayer>& rig, int weight) {
  if (rig) rig->setWeight(static_cast<float>(weight));
}

}  // namespace

void PlayerPickManager::onStart() {
  if (!HaveRig) return;
  setWeight(RighthandRig, 0);
  setWeight(LefthandRig, 0);
}

void PlayerPickManager::onFrame() {
  if (!HaveRig) return;
  setWeight(RighthandRig, RightArm);
  setWeight(LefthandRig, LeftArm);
}

void PlayerPickManager::onDeactivate() {
  // The stored arm weights stay: the first frame back writes them to the rig again.
  if (!HaveRig) return;
  setWeight(LefthandRig, 0);
  setWeight(RighthandRig, 0);
}

void PlayerPickManager::PickItem(int index) {
  if (!hasItem(index, "PickItem")) return;
  const PickUp p = PickUps[static_cast<size_t>(index)];  // a copy: activating the item runs hooks
  placeAt(leftTarget, p.LeftIkPoint);
  placeAt(RightTarget, p.RightIkPoint);
  p.item->setActive(true);
  engine().log().info("Left weight :{}", LeftArm);
  engine().log().info("Right weight :{}", RightArm);
  GameManager::Instance->NextTask();
}

void PlayerPickManager::DropItem(int index) {
  if (!hasItem(index, "DropItem")) return;
  const hd::ObjectRef item = PickUps[static_cast<size_t>(index)].item;
  item->setActive(false);
  GameManager::Instance->NextTask();
}

bool PlayerPickManager::hasItem(int index, const char* operation) const {
  if (index >= 0 && static_cast<size_t>(index) < PickUps.size()) return true;
  engine().log().warning("PlayerPickManager.{} on '{}': no item at index {} (PickUps has {}); nothing changes",
                         operation, object().path(), index, PickUps.size());
  return false;
}

}  // namespace game
