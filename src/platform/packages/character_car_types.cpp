/*
 * Ties text names to the members of the character, car and camera components, so that the type
 * registry can reach their settings by name. Input sources and running state are left out, since
 * the components set those themselves.
 */
#include "platform/packages/character_car_types.h"

#include "platform/packages/car_camera.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/character_controller.h"
#include "platform/packages/third_person_camera.h"
#include "platform/core/type_registry.h"

namespace hd {

// Each string stands apart from the member beside it: renaming a member stops the build here, but
// changing a string only changes the name the registry knows.
void registerCharacterCarTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  // A push of 0.5 moves at walkSpeed and a full one at runSpeed, so 0.75 lands halfway between
  // them.
  r.add<CharacterController>("CharacterController")
      .field("walkSpeed", &CharacterController::walkSpeed)
      .field("runSpeed", &CharacterController::runSpeed)
      .field("turnSpeed", &CharacterController::turnSpeed)
      .field("stepHeight", &CharacterController::stepHeight)
      .field("maxSlope", &CharacterController::maxSlope)
      .field("useGravity", &CharacterController::useGravity);
  // `target` also steers: CharacterController::worldMove takes its axes from the enabled camera
  // whose target is that character.
  r.add<ThirdPersonCamera>("ThirdPersonCamera")
      .field("target", &ThirdPersonCamera::target)
      .field("distance", &ThirdPersonCamera::distance)
      .field("height", &ThirdPersonCamera::height)
      .field("lookHeight", &ThirdPersonCamera::lookHeight)
      .field("smoothing", &ThirdPersonCamera::smoothing);
  // Wheel and force values are read again at every driven physics step, but startupDelay only in
  // startEngine, so changing it does not move a start already pending.
  r.add<CarController>("CarController")
      .field("wheelBase", &CarController::wheelBase)
      .field("track", &CarController::track)
      .field("wheelRadius", &CarController::wheelRadius)
      .field("connectionHeight", &CarController::connectionHeight)
      .field("suspensionRestLength", &CarController::suspensionRestLength)
      .field("suspensionStiffness", &CarController::suspensionStiffness)
      .field("suspensionDamping", &CarController::suspensionDamping)
      .field("suspensionCompression", &CarController::suspensionCompression)
      .field("frictionSlip", &CarController::frictionSlip)
      .field("rollInfluence", &CarController::rollInfluence)
      .field("maxMotorForce", &CarController::maxMotorForce)
      .field("maxBrake", &CarController::maxBrake)
      .field("coastBrake", &CarController::coastBrake)
      .field("maxSteerAngle", &CarController::maxSteerAngle)
      .field("topSpeedKmh", &CarController::topSpeedKmh)
      .field("startupDelay", &CarController::startupDelay)
      .operation("StartEngine", &CarController::startEngine)
      .operation("KillEngine", &CarController::killEngine);
  // `playerCar` is bound to the member, not to setPlayerCar, so a write through it does not reset
  // the rig.
  r.add<CarCamera>("CarCamera")
      .field("playerCar", &CarCamera::playerCar)
      .field("distance", &CarCamera::distance)
      .field("height", &CarCamera::height)
      .field("lookHeight", &CarCamera::lookHeight)
      .field("smoothing", &CarCamera::smoothing);
}

}  // namespace hd
