#include "core/check_level_task.h"

#include <string>

#include "actors/v_car_enter_exit_manager.h"
#include "core/game_manager.h"
#include "core/progress_rules.h"
#include "core/unset_reference.h"
#include "frontend/sounds_controller.h"
#include "interactions/gt_pickup.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/view/camera.h"

namespace game {

namespace {

// Straight through the car manager's instance, as the trigger's other calls go: an absent manager (or
// a camera it cannot name) is one error line of the trigger hook.
void setTpsCameraFarClip(float distance) {
  VCarEnterExitManager::instance->thirdPersonCamera()->getComponent<hd::Camera>()->farClip = distance;
}

}  // namespace

void CheckLevelTask::onStart() { PickUpManager = object().getComponent<PlayerPickManager>(); }

void CheckLevelTask::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  hd::SceneObject& zone = other->object();
  const std::string tag = zone.tag();  // a copy: the zone is retagged below

  if (tag == "Coin") {
    addCoins(engine().prefs(), 1);
    engine().destroy(zone.ref());
    SoundsController::Instance->PickupSound();
  }
  if (tag == "Task") {
    zone.setTag("Untagged");  // used up: entering it again does nothing
    GameManager::Instance->NextTask();
    SoundsController::Instance->PickupSound();
  }

  if (tag == "Collectable") {
    GT_Pickup& p = *zone.getComponent<GT_Pickup>();
    p.ObjectToDeactive->setActive(false);
    if (present(PickUpManager, *this, "PickUpManager")) {
      PickUpManager->LeftArm = p.leftArmWeight;
      PickUpManager->RightArm = p.rightArmWeight;
      PickUpManager->PickItem(p.ObjectIndex);
      SoundsController::Instance->PickupSound();
    }
  } else if (tag == "Drop") {
    GT_Pickup& p = *zone.getComponent<GT_Pickup>();
    p.ObjectToDeactive->setActive(true);
    if (present(PickUpManager, *this, "PickUpManager")) {
      PickUpManager->LeftArm = p.leftArmWeight;
      PickUpManager->RightArm = p.rightArmWeight;
      PickUpManager->DropItem(p.ObjectIndex);
      SoundsController::Instance->PickupSound();
    }
  } else if (tag == "CamFar") {
    setTpsCameraFarClip(kCamFarInside);
  }

  if (tag == "Interactable" && zone.name() == "ATM") {
    zone.setActive(false);
    GameManager::Instance->ATMScreen->setActive(true);
  }
}

void CheckLevelTask::onTriggerLeave(const hd::Ref<hd::Collider>& other) {
  if (other->object().tag() == "CamFar") setTpsCameraFarClip(kCamFarOutside);
}

}  // namespace game
