/*
 * Each frame gives the orbit rig the car's position and facing, the player's look turn and a
 * collision sweep, then writes the pose it returns to this object's transform. The rig carries its
 * state from one frame to the next, so choosing a car or activating the component resets it first.
 */
#include "platform/packages/car_camera.h"

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/sphere_cast.h"

namespace hd {
namespace {
// A car is followed from behind whatever it does, reversing too; the player's look holds for a second.
constexpr AutoFollow kBehindTheCar{3.0f, 1.0f, false};
}  // namespace

void CarCamera::setPlayerCar(Ref<CarController> car) {
  playerCar = car;
  rig_.reset();
}

void CarCamera::onActivate() { rig_.reset(); }

void CarCamera::onFrame() {
  // With no car the rig is not stepped and the camera stays where it is.
  CarController* car = playerCar.get();
  if (!car) return;
  SceneObject& body = car->object();
  const float seconds = engine().time().deltaTime();
  OrbitRig::Step step;
  step.targetPosition = body.transform().position();
  step.targetForward = body.transform().forward();
  step.seconds = seconds;
  if (auto* input = engine().findSystem<VirtualInput>()) step.look = lookTurnOf(input->playerLook(), seconds);
  SweepFn sweep;
  // Without physics the sweep is passed empty. Otherwise it leaves out the colliders under the
  // car, so the car itself cannot count as a wall.
  if (PhysicsSystem* physics = physicsOf(engine()))
    sweep = [physics, &body](const glm::vec3& from, const glm::vec3& direction, float length) {
      return sphereCast(*physics, from, direction, kCameraRadius, length, collidersUnder(body));
    };
  const OrbitRig::Pose pose = rig_.step({distance, height, lookHeight, smoothing}, kBehindTheCar, step, sweep);
  Transform& camera = object().transform();
  camera.setPosition(pose.position);
  camera.lookAt(pose.lookAt);
}

}  // namespace hd
