/*
 * Hands the car to the shared VCarEnterExitManager on activation, then turns trigger contacts into
 * that manager's canEnterExit flag and the button's visibility. Both trigger handlers ignore
 * colliders whose object has no CharacterController, so other bodies passing through change
 * nothing. The manager's instance must exist before the car is activated, since each handler
 * dereferences it directly.
 */
#include "actors/v_enter_exit_car.h"

#include "actors/v_car_enter_exit_manager.h"
#include "platform/core/scene_object.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace game {

void VEnterExitCar::onActivate() {
  VCarEnterExitManager& manager = *VCarEnterExitManager::instance;
  manager.Car = object().getComponent<hd::CarController>();
  manager.Car->killEngine();
  object().getComponent<hd::RigidBody>()->isKinematic = true;
}

void VEnterExitCar::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  if (!other->object().getComponent<hd::CharacterController>()) return;
  VCarEnterExitManager& manager = *VCarEnterExitManager::instance;
  manager.UpdateData();
  manager.showEnterPrompt();
  EnterButton->setActive(true);
  manager.canEnterExit = true;
}

void VEnterExitCar::onTriggerLeave(const hd::Ref<hd::Collider>& other) {
  if (!other->object().getComponent<hd::CharacterController>()) return;
  EnterButton->setActive(false);
  VCarEnterExitManager::instance->canEnterExit = false;
}

}  // namespace game
