// Getting in and out of the player's car, one per gameplay scene: hands control between the on-foot
// character and the car (cameras, on-screen control sets, the HUD navigation's player, the car's
// engine and body, the figures seated in the car and the companion following on foot). The on-screen
// button "A" gets in while the character stands beside the car, and out again while the car is at or
// below speedLimit. The button's prompt follows: "Get in" beside the car, "Get out" while driving; a
// press while the car is faster than that shows a notice to slow down first; and the car's look swings
// its driver's door open and shut at each hand-over. While the car is switched off, its button is
// hidden and "A" does nothing.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {
class CarController;
class HudNavigation;
}  // namespace hd

namespace game {

class VEnterExitCar;

class VCarEnterExitManager : public hd::Component {
 public:
  /// The scene's manager, set on creation; absent before a gameplay scene has one.
  static hd::Ref<VCarEnterExitManager> instance;

  /// The trigger behaviour of the current car.
  hd::Ref<VEnterExitCar> CarTrigger;
  /// The car camera rig: it carries the CarCamera, and it or a child the Camera.
  hd::ObjectRef CarCamera;
  /// The player's car.
  hd::Ref<hd::CarController> Car;
  /// The on-screen driving controls.
  hd::ObjectRef CarControlls;
  /// Where the character is put on getting out (taken from CarTrigger).
  hd::ObjectRef GetInOutPos;
  /// The third-person camera. Left unset, it is the camera following the on-foot character (the
  /// scene gives each character a follow camera of its own): see thirdPersonCamera().
  hd::ObjectRef TpsCamera;
  /// The on-screen walking controls.
  hd::ObjectRef playerControlls;
  /// The on-foot character.
  hd::ObjectRef player;
  /// The player is driving the car.
  bool InVehical = false;
  /// The character stands in the car's trigger volume.
  bool canEnterExit = false;
  /// The highest car speed at which the button works, km/h.
  float speedLimit = 10.0f;
  /// The companion following on foot in the current task, if any.
  hd::ObjectRef FollowAiObj;
  /// A figure seated in the car, shown while the player drives.
  hd::ObjectRef dummyMother;
  /// A figure seated in the car in place of the companion, shown while the player drives.
  hd::ObjectRef dummyFather;
  /// The father's figure at the wheel, shown in place of dummyMother while the father drives (the
  /// character getting in is the gameplay manager's DadController); left unset, dummyMother shows.
  hd::ObjectRef dummyFatherDriving;
  /// Shown when "A" is pressed while the car is faster than speedLimit (the press does nothing then):
  /// a line asking the driver to slow down first. Hidden once the car is at or below the limit (the
  /// button shows again), after slowDownSeconds, at each hand-over and while the car is switched off.
  /// May be unset.
  hd::ObjectRef slowDownNotice;
  /// Seconds of game time the notice stays after the press while the car is still too fast.
  float slowDownSeconds = 3.0f;

  void onCreate() override;
  /// Switches the car camera off and finds the scene's HUD navigation service.
  void onStart() override;
  /// The button "A" at low speed: in or out.
  void onFrame() override;

  /// Takes up the current car, its trigger and get-out point, and the on-foot character; applies the
  /// driving set-up again when the player is driving.
  void UpdateData();
  /// From the character to the car.
  void Enter();
  /// From the car to the character, put at the get-out point.
  void Exit();
  void SetFollowAi(hd::ObjectRef obj) { FollowAiObj = obj; }

  /// The object carrying the third-person camera: TpsCamera when set, else the object of the first
  /// active ThirdPersonCamera that follows `player`, else of the first active ThirdPersonCamera.
  hd::ObjectRef thirdPersonCamera() const;
  /// The figure at the wheel while the player drives: dummyFatherDriving for the father, else dummyMother.
  hd::ObjectRef driverFigure() const;

  /// Sets the enter button's prompt (ScreenControl::prompt) for what a press does now: "Get out" while
  /// driving, else "Get in".
  void showEnterPrompt();

  /// Clears `instance` (each launch).
  static void resetStatics();

 private:
  /// Swings the car look's driver's door open and shut (the "Door" trigger on its Animator, if it has
  /// one).
  void swingDoor();

  hd::Ref<hd::HudNavigation> HNS;
  hd::ObjectRef tpsInCar_;  // the third-person camera switched off by Enter, switched on by Exit
  int64_t slowDownUntilNs_ = 0;  // game time until which slowDownNotice stays
};

}  // namespace game
