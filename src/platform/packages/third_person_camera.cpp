#include "platform/packages/third_person_camera.h"

#include "platform/core/engine.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/sphere_cast.h"

namespace hd {

void ThirdPersonCamera::setTarget(ObjectRef character) {
  target = character;
  rig_.reset();
}

void ThirdPersonCamera::onActivate() { rig_.reset(); }

void ThirdPersonCamera::onFrame() {
  SceneObject* t = target.get();
  if (!t) return;
  const float seconds = engine().time().deltaTime();
  OrbitRig::Step step;
  step.targetPosition = t->transform().position();
  step.targetForward = t->transform().forward();
  step.seconds = seconds;
  if (auto* input = engine().findSystem<VirtualInput>()) step.look = lookTurnOf(input->playerLook(), seconds);
  SweepFn sweep;
  if (PhysicsSystem* physics = physicsOf(engine()))
    sweep = [physics, t](const glm::vec3& from, const glm::vec3& direction, float length) {
      return sphereCast(*physics, from, direction, kCameraRadius, length, collidersUnder(*t));
    };
  const OrbitRig::Pose pose = rig_.step({distance, height, lookHeight, smoothing}, AutoFollow{}, step, sweep);
  Transform& camera = object().transform();
  camera.setPosition(pose.position);
  camera.lookAt(pose.lookAt);
}

}  // namespace hd
