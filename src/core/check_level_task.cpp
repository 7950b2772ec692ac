#include "core/check_level_task.h"

#include <string>

#include "core/game_manager.h"
#include "interactions/gt_pickup.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

// The pick-up sound belongs to SoundsController and the third-person camera to VCarEnterExitManager.
// Until their headers are in the tree the sound is not played and "CamFar" zones leave the camera as
// it is; each call is connected by its header's arrival alone.
#if __has_include("frontend/sounds_controller.h")
#include "frontend/sounds_controller.h"
#define CHECK_LEVEL_TASK_HAS_SOUNDS_CONTROLLER 1
#else
#define CHECK_LEVEL_TASK_HAS_SOUNDS_CONTROLLER 0
#endif
#if __has_include("actors/v_car_enter_exit_manager.h")
#include "actors/v_car_enter_exit_manager.h"
#define CHECK_LEVEL_TASK_HAS_CAR_MANAGER 1
#else
#define CHECK_LEVEL_TASK_HAS_CAR_MANAGER 0
#endif

namespace game {

void CheckLevelTask::onStart() { PickUpManager = object().getComponent<PlayerPickManager>(); }

void CheckLevelTask::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  hd::SceneObject& zone = other->object();
  const std::string tag = zone.tag();  // a copy: the zone is retagged below

  if (tag == "Coin") {
    hd::Preferences& prefs = engine().prefs();
    prefs.setInt("Coins", prefs.getInt("Coins", 0) + 1);
    engine().destroy(zone.ref());
    playPickupSound();
  }
  if (tag == "Task") {
    zone.setTag("Untagged");  // used up: entering it again does nothing
    GameManager::Instance->NextTask();
    playPickupSound();
  }

  if (tag == "Collectable") {
    GT_Pickup& p = *zone.getComponent<GT_Pickup>();
    p.ObjectToDeactive->setActive(false);
    if (PickUpManager) {
      PickUpManager->LeftArm = p.leftArmWeight;
      PickUpManager->RightArm = p.rightArmWeight;
      PickUpManager->PickItem(p.ObjectIndex);
      playPickupSound();
    }
  } else if (tag == "Drop") {
    GT_Pickup& p = *zone.getComponent<GT_Pickup>();
    p.ObjectToDeactive->setActive(true);
    if (PickUpManager) {
      PickUpManager->LeftArm = p.leftArmWeight;
      PickUpManager->RightArm = p.rightArmWeight;
      PickUpManager->DropItem(p.ObjectIndex);
      playPickupSound();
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

void CheckLevelTask::playPickupSound() {
#if CHECK_LEVEL_TASK_HAS_SOUNDS_CONTROLLER
  SoundsController::Instance->PickupSound();
#endif
}

void CheckLevelTask::setTpsCameraFarClip([[maybe_unused]] float distance) {
#if CHECK_LEVEL_TASK_HAS_CAR_MANAGER
  VCarEnterExitManager::instance->TpsCamera->getComponent<hd::Camera>()->farClip = distance;
#endif
}

}  // namespace game
