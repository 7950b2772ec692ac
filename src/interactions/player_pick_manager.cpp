#include "interactions/player_pick_manager.h"

#include "core/game_manager.h"
#include "core/unset_reference.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {

// Puts an IK target where a grip point is: world position, then world rotation. An item held in one
// hand has no grip point for the other, which leaves that target alone.
void placeAt(const hd::ObjectRef& target, const hd::ObjectRef& gripPoint) {
  if (!gripPoint) return;
  target->transform().setPosition(gripPoint->transform().position());
  target->transform().setRotation(gripPoint->transform().rotation());
}

}  // namespace

void PlayerPickManager::setWeight(const hd::Ref<hd::RigLayer>& rig, const char* field, int weight) const {
  if (present(rig, *this, field)) rig->setWeight(static_cast<float>(weight));
}

void PlayerPickManager::placeTarget(const hd::ObjectRef& target, const char* field, const hd::ObjectRef& gripPoint) const {
  if (target)
    placeAt(target, gripPoint);
  else if (HaveRig)  // a character without arm IK may have no targets
    warnUnset(*this, field);
}

void PlayerPickManager::showHudItems(bool shown) const {
  for (const PickUp& p : PickUps)
    if (p.hudItem) p.hudItem->setActive(shown && p.item && p.item->activeSelf());
}

void PlayerPickManager::onActivate() { showHudItems(true); }

void PlayerPickManager::onStart() {
  if (!HaveRig) return;
  setWeight(RighthandRig, "RighthandRig", 0);
  setWeight(LefthandRig, "LefthandRig", 0);
}

void PlayerPickManager::onFrame() {
  if (!HaveRig) return;
  setWeight(RighthandRig, "RighthandRig", RightArm);
  setWeight(LefthandRig, "LefthandRig", LeftArm);
}

void PlayerPickManager::onDeactivate() {
  showHudItems(false);
  // The stored arm weights stay: the first frame back writes them to the rig again.
  if (!HaveRig) return;
  setWeight(LefthandRig, "LefthandRig", 0);
  setWeight(RighthandRig, "RighthandRig", 0);
}

void PlayerPickManager::PickItem(int index) {
  if (!hasItem(index, "PickItem")) return;
  const PickUp p = PickUps[static_cast<size_t>(index)];  // a copy: activating the item runs hooks
  placeTarget(leftTarget, "leftTarget", p.LeftIkPoint);
  placeTarget(RightTarget, "RightTarget", p.RightIkPoint);
  p.item->setActive(true);
  if (p.hudItem) p.hudItem->setActive(true);
  engine().log().info("Left weight :{}", LeftArm);
  engine().log().info("Right weight :{}", RightArm);
  GameManager::Instance->NextTask();
}

void PlayerPickManager::DropItem(int index) {
  if (!hasItem(index, "DropItem")) return;
  const PickUp p = PickUps[static_cast<size_t>(index)];
  p.item->setActive(false);
  if (p.hudItem) p.hudItem->setActive(false);
  GameManager::Instance->NextTask();
}

bool PlayerPickManager::hasItem(int index, const char* operation) const {
  if (index >= 0 && static_cast<size_t>(index) < PickUps.size()) return true;
  engine().log().warning("PlayerPickManager.{} on '{}': no item at index {} (PickUps has {}); nothing changes",
                         operation, object().path(), index, PickUps.size());
  return false;
}

}  // namespace game
