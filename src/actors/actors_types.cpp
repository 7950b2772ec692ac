/*
 * Makes the actor components known to the type registry, with the fields and operations listed
 * under their names, then adds the validator rules that judge those components. Everything goes
 * into two shared instances, the registry and the rule set, through one call to
 * registerActorsTypes. Each string is tied to a member pointer, so renaming a C++ member leaves
 * the registered name as it was until the string is changed too.
 */
#include "actors/actors_types.h"

#include "actors/actors_rules.h"
#include "actors/agent_sight.h"
#include "actors/follow_character.h"
#include "actors/nav_mesh_vehicle.h"
#include "actors/next_destination.h"
#include "actors/teacher_controller.h"
#include "actors/third_peron_input.h"
#include "actors/third_person_controller.h"
#include "actors/v_car_enter_exit_manager.h"
#include "actors/v_enter_exit_car.h"
#include "platform/animation/animation_animator.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/nav_agent.h"
#include "platform/packages/car_controller.h"
#include "platform/scene/scene_validator.h"

namespace game {

void registerActorsTypes() {
  hd::TypeRegistry& r = hd::TypeRegistry::instance();

  // checkWaypoints asks for both fields by these same strings, so a rename has to be made in both
  // places.
  r.add<NextDestination>("NextDestination")
      .field("nextPoint", &NextDestination::nextPoint)
      .field("prevPoint", &NextDestination::prevPoint);
  // AgentSight's scans write isPlayer, so a value set from elsewhere lasts only until a scan next
  // writes it.
  r.add<TeacherController>("TeacherController")
      .field("target_Tags", &TeacherController::target_Tags)
      .field("isPlayer", &TeacherController::isPlayer)
      .field("isPlayerCaught", &TeacherController::isPlayerCaught)
      .field("walkSpeed", &TeacherController::walkSpeed)
      .field("runSpeed", &TeacherController::runSpeed)
      .field("stoppingDistance", &TeacherController::stoppingDistance)
      .field("Player", &TeacherController::Player)
      .field("P1", &TeacherController::P1)
      .field("navAgent", &TeacherController::navAgent)
      .field("DoActionOnTargetTigger", &TeacherController::DoActionOnTargetTigger);
  // The link to the TeacherController and kScanDelay are not registered: the first is looked up in
  // onStart, the second is a constant of the class. FindVisibleTargets is the same scan the timed
  // sequence runs.
  r.add<AgentSight>("AgentSight")
      .field("viewRadius", &AgentSight::viewRadius)
      .field("viewAngle", &AgentSight::viewAngle)
      .field("targetMask", &AgentSight::targetMask)
      .field("obstacleMask", &AgentSight::obstacleMask)
      .field("visibleTargets", &AgentSight::visibleTargets)
      .operation("FindVisibleTargets", &AgentSight::FindVisibleTargets);

  // onCreate overwrites currentIndex with startIndex, so startIndex is the one that places the
  // car. onFrame writes Stop only when the player starts or ceases to hold the car, so a value set
  // from elsewhere stands in between. With loop off, a car reaching its last point is put back at
  // the first; with loop on it drives there.
  r.add<NavMeshVehicle>("NavMeshVehicle")
      .field("speed", &NavMeshVehicle::speed)
      .field("path", &NavMeshVehicle::path)
      .field("currentIndex", &NavMeshVehicle::currentIndex)
      .field("startIndex", &NavMeshVehicle::startIndex)
      .field("Stop", &NavMeshVehicle::Stop)
      .field("goForward", &NavMeshVehicle::goForward)
      .field("loop", &NavMeshVehicle::loop);

  r.add<VEnterExitCar>("VEnterExitCar")
      .field("EnterButton", &VEnterExitCar::EnterButton)
      .field("GetInOutPos", &VEnterExitCar::GetInOutPos);
  // GetInOutPos here is a separate field from the one on VEnterExitCar, which is the one
  // checkPlayerCars looks at.
  r.add<VCarEnterExitManager>("VCarEnterExitManager")
      .field("CarTrigger", &VCarEnterExitManager::CarTrigger)
      .field("CarCamera", &VCarEnterExitManager::CarCamera)
      .field("Car", &VCarEnterExitManager::Car)
      .field("CarControlls", &VCarEnterExitManager::CarControlls)
      .field("GetInOutPos", &VCarEnterExitManager::GetInOutPos)
      .field("TpsCamera", &VCarEnterExitManager::TpsCamera)
      .field("playerControlls", &VCarEnterExitManager::playerControlls)
      .field("player", &VCarEnterExitManager::player)
      .field("InVehical", &VCarEnterExitManager::InVehical)
      .field("canEnterExit", &VCarEnterExitManager::canEnterExit)
      .field("speedLimit", &VCarEnterExitManager::speedLimit)
      .field("FollowAiObj", &VCarEnterExitManager::FollowAiObj)
      .field("dummyMother", &VCarEnterExitManager::dummyMother)
      .field("dummyFather", &VCarEnterExitManager::dummyFather)
      .field("dummyFatherDriving", &VCarEnterExitManager::dummyFatherDriving)
      .field("slowDownNotice", &VCarEnterExitManager::slowDownNotice)
      .field("slowDownSeconds", &VCarEnterExitManager::slowDownSeconds)
      .operation("UpdateData", &VCarEnterExitManager::UpdateData)
      .operation("Enter", &VCarEnterExitManager::Enter)
      .operation("Exit", &VCarEnterExitManager::Exit);

  // An unset target is a valid setting: the follower then looks for a CharacterController itself.
  // Both distances are read as frames run, so changes take effect during play.
  r.add<FollowCharacter>("FollowCharacter")
      .field("target", &FollowCharacter::target)
      .field("keepDistance", &FollowCharacter::keepDistance)
      .field("repathDistance", &FollowCharacter::repathDistance);

  r.add<ThirdPeronInput>("ThirdPeronInput")
      .field("HorizontalInput", &ThirdPeronInput::HorizontalInput)
      .field("VerticalInput", &ThirdPeronInput::VerticalInput)
      .field("useVirtualInput", &ThirdPeronInput::useVirtualInput);
  r.add<ThirdPersonController>("ThirdPersonController")
      .field("PlayerAnimator", &ThirdPersonController::PlayerAnimator)
      .field("walkSpeed", &ThirdPersonController::walkSpeed)
      .field("runSpeed", &ThirdPersonController::runSpeed)
      .field("turnSpeed", &ThirdPersonController::turnSpeed)
      .field("OriginHeight", &ThirdPersonController::OriginHeight)
      .field("groundLayer", &ThirdPersonController::groundLayer)
      .field("checkGround", &ThirdPersonController::checkGround)
      .operation("CheckGroundHeight", &ThirdPersonController::CheckGroundHeight);

  addActorsRules(hd::ValidationRules::instance());
}

}  // namespace game
