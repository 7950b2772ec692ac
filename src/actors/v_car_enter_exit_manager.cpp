/*
 * Swaps the player between two sets of objects, one for walking and one for driving. The frame
 * update reads the button and the car's speed and calls Enter or Exit, which undo each other's
 * switches; InVehical records which set is in force. UpdateData supplies the car, its trigger and
 * the character, and Enter and Exit use Car unchecked, so it must be set before either runs. The
 * third-person camera that Enter switches off is remembered for Exit.
 */
#include "actors/v_car_enter_exit_manager.h"

#include <algorithm>

#include "actors/v_enter_exit_car.h"
#include "core/data_holder.h"
#include "core/game_manager.h"
#include "core/level_handler.h"
#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_controller.h"
#include "platform/core/engine.h"
#include "platform/core/frame_time.h"
#include "platform/core/scene_object.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/character_controller.h"
#include "platform/packages/hud_navigation.h"
#include "platform/packages/hud_player_controller.h"
#include "platform/packages/screen_control.h"
#include "platform/packages/third_person_camera.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/rigid_body.h"
#include "platform/view/camera.h"

namespace game {

hd::Ref<VCarEnterExitManager> VCarEnterExitManager::instance;

namespace {

// Objects the scene leaves unset (a seated figure, a control set) are skipped, so that one missing
// piece never leaves the hand-over half done.
void setActive(const hd::ObjectRef& object, bool active) {
  if (object) object->setActive(active);
}

void enablePlayerController(const hd::ObjectRef& object, bool enabled) {
  if (!object) return;
  if (hd::Ref<hd::HudPlayerController> c = object->getComponent<hd::HudPlayerController>()) c->setEnabled(enabled);
}

void setKinematic(const hd::CarController& car, bool kinematic) {
  // Needs a RigidBody on the car's own object.
  car.object().getComponent<hd::RigidBody>()->isKinematic = kinematic;
}

hd::Ref<hd::Camera> cameraOn(const hd::ObjectRef& object) {
  return object ? object->getComponentInChildren<hd::Camera>(true) : hd::Ref<hd::Camera>{};
}

// What the enter button's control says a press does, on foot and driving.
constexpr const char* kGetInPrompt = "Get in";
constexpr const char* kGetOutPrompt = "Get out";
// The trigger on the car's look that swings its driver's door open and shut (a prop motion).
constexpr const char* kDoorTrigger = "Door";

// The first Animator at or under `object` (active or not) whose controller declares `trigger` as a
// trigger, or null.
hd::Animator* animatorWithTrigger(const hd::SceneObject& object, std::string_view trigger) {
  for (const hd::Ref<hd::Animator>& a : object.getComponents<hd::Animator>()) {
    const hd::AnimatorController* c = a->controller();
    const hd::AnimatorParameter* p = c ? c->find(trigger) : nullptr;
    // A parameter with the right name but another kind does not count, and the search goes on.
    if (p && p->kind == hd::ParameterKind::Trigger) return a.get();
  }
  // Depth first: an Animator on the object itself wins over those below it, and the first child's
  // whole subtree is searched before the second child.
  for (const hd::SceneObject* child : object.children())
    if (hd::Animator* a = animatorWithTrigger(*child, trigger)) return a;
  return nullptr;
}

}  // namespace

void VCarEnterExitManager::showEnterPrompt() {
  // The text depends on InVehical, so Enter and Exit set that flag before calling this.
  if (CarTrigger && CarTrigger->EnterButton)
    for (const hd::Ref<hd::ScreenControl>& control : CarTrigger->EnterButton->getComponents<hd::ScreenControl>())
      control->prompt = InVehical ? kGetOutPrompt : kGetInPrompt;
}

void VCarEnterExitManager::swingDoor() {
  if (Car)
    if (hd::Animator* look = animatorWithTrigger(Car->object(), kDoorTrigger)) look->setTrigger(kDoorTrigger);
}

void VCarEnterExitManager::resetStatics() { instance = {}; }

// The manager created last takes the place of an earlier one.
void VCarEnterExitManager::onCreate() { instance = ref<VCarEnterExitManager>(); }

void VCarEnterExitManager::onStart() {
  setActive(CarCamera, false);
  HNS = hd::findHudNavigation(engine());
}

void VCarEnterExitManager::onFrame() {
  if (!Car) return;
  // A car switched off (every player is hidden as a level ends) is neither got into nor out of, and
  // the speed it shows is the one it had then: "A" pressed on the end screen is the end screen's, and
  // neither its button nor the notice shows.
  if (!Car->object().activeInHierarchy()) {
    if (CarTrigger) setActive(CarTrigger->EnterButton, false);
    setActive(slowDownNotice, false);
    return;
  }
  hd::VirtualInput* input = engine().findSystem<hd::VirtualInput>();
  const bool pressed = input && input->playerButtonDown("A");
  const int64_t now = engine().time().gameTimeNs;
  if (Car->speedKmh() <= speedLimit) {
    setActive(slowDownNotice, false);
    // On foot the button's visibility is left alone here; canEnterExit alone decides whether a
    // press counts.
    if (InVehical && CarTrigger) setActive(CarTrigger->EnterButton, true);
    if (pressed) {
      // One press gives one hand-over: the else keeps a press that has just called Exit from
      // calling Enter in the same frame.
      if (InVehical)
        Exit();
      else if (canEnterExit)
        Enter();
    }
  } else if (InVehical && CarTrigger) {
    setActive(CarTrigger->EnterButton, false);
    // The press does nothing at this speed; the driver is told why.
    if (pressed) {
      // With the default 3 seconds, a press at 20 s of game time keeps the notice until the first
      // frame at or after 23 s, and another press restarts the wait. A negative setting counts as
      // 0.
      slowDownUntilNs_ = now + hd::secondsToNs(std::max(0.0f, slowDownSeconds));
      setActive(slowDownNotice, true);
    } else if (now >= slowDownUntilNs_) {
      setActive(slowDownNotice, false);
    }
  }
}

void VCarEnterExitManager::UpdateData() {
  Car = engine().findComponent<hd::CarController>();
  // The car found must carry a VEnterExitCar on the same object, as its get-out point is read
  // straight away. A missing character is allowed and leaves player empty.
  CarTrigger = Car->object().getComponent<VEnterExitCar>();
  GetInOutPos = CarTrigger->GetInOutPos;
  hd::Ref<hd::CharacterController> character = engine().findComponent<hd::CharacterController>();
  player = character ? character->objectRef() : hd::ObjectRef{};
  setActive(CarCamera, false);
  Car->killEngine();
  // Comes after the camera and engine are switched off, so that Enter can switch both on again for
  // the car just taken up.
  if (InVehical) Enter();
}

hd::ObjectRef VCarEnterExitManager::thirdPersonCamera() const {
  if (TpsCamera) return TpsCamera;
  hd::ObjectRef first;
  for (const hd::Ref<hd::ThirdPersonCamera>& c : engine().findComponents<hd::ThirdPersonCamera>()) {
    if (player && c->target == player) return c->objectRef();
    if (!first) first = c->objectRef();
  }
  // Empty when there is no such camera, which setActive and cameraOn both accept.
  return first;
}

hd::ObjectRef VCarEnterExitManager::driverFigure() const {
  // Testing player as well keeps an empty player from matching an unset DadController.
  const bool fatherDrives = GameManager::Instance && player && player == GameManager::Instance->DadController;
  return fatherDrives && dummyFatherDriving ? dummyFatherDriving : dummyMother;
}

void VCarEnterExitManager::Enter() {
  setActive(CarCamera, true);
  if (FollowAiObj) {
    FollowAiObj->setActive(false);
    setActive(dummyFather, true);
  }
  setActive(driverFigure(), true);
  // A kinematic body is not moved by forces, so the car has to leave that state to be driven; Exit
  // puts it back to park the car.
  setKinematic(*Car, false);
  enablePlayerController(Car->objectRef(), true);
  enablePlayerController(player, false);
  if (HNS) {
    HNS->changePlayerCamera(cameraOn(CarCamera));
    HNS->changePlayerController(Car->objectRef());
  }
  if (CarCamera)
    if (hd::Ref<hd::CarCamera> rig = CarCamera->getComponent<hd::CarCamera>()) rig->setPlayerCar(Car);
  // Stored before it is switched off, because the search considers active cameras and Exit could
  // not rely on finding this one again.
  tpsInCar_ = thirdPersonCamera();
  setActive(tpsInCar_, false);
  Car->startEngine();
  setActive(player, false);
  setActive(CarControlls, true);
  setActive(playerControlls, false);
  InVehical = true;
  setActive(slowDownNotice, false);
  showEnterPrompt();
  swingDoor();
}

void VCarEnterExitManager::Exit() {
  if (FollowAiObj) {
    const LevelTask* task = nullptr;
    if (GameManager::Instance) {
      const std::vector<hd::Ref<LevelHandler>>& levels = GameManager::Instance->Gamelevels;
      const int index = DataHolder::currentlevel;
      // The sign is tested before the cast, since a negative index would turn into a huge unsigned
      // one. The entry itself may also be empty, and task then stays null.
      if (index >= 0 && static_cast<size_t>(index) < levels.size() && levels[static_cast<size_t>(index)])
        task = levels[static_cast<size_t>(index)]->currentTask();
    }
    // Without a task or a position for it, the companion is switched on with its position
    // unchanged.
    if (task && task->_FllowAIPosition) FollowAiObj->transform().setPosition(task->_FllowAIPosition->transform().position());
    FollowAiObj->setActive(true);
    setActive(dummyFather, false);
  }
  // Both possible drivers are hidden instead of asking driverFigure() again, whose answer would
  // differ if player had changed during the drive.
  setActive(dummyMother, false);
  setActive(dummyFatherDriving, false);
  setKinematic(*Car, true);
  enablePlayerController(Car->objectRef(), false);
  enablePlayerController(player, true);
  // The search is the fallback for when Enter stored no camera.
  const hd::ObjectRef tps = tpsInCar_ ? tpsInCar_ : thirdPersonCamera();
  if (HNS) {
    HNS->changePlayerCamera(cameraOn(tps));
    HNS->changePlayerController(player);
  }
  setActive(CarCamera, false);
  setActive(tps, true);
  setActive(CarControlls, false);
  setActive(playerControlls, true);
  Car->killEngine();
  if (player) {
    // The character is placed while still switched off, so it does not show first at the spot
    // where it got in. Without a get-out point it keeps its old position.
    if (GetInOutPos) {
      player->transform().setPosition(GetInOutPos->transform().position());
      player->transform().setRotation(GetInOutPos->transform().rotation());
    }
    player->setActive(true);
  }
  InVehical = false;
  setActive(slowDownNotice, false);
  showEnterPrompt();
  swingDoor();
}

}  // namespace game
