/*
 * Moves a character by writing its transform in each physics step: first the optional ground
 * probe, then a turn, then the pace. The order matters because the probe can set walkSpeed and
 * runSpeed to 0, and the moves after it use those values.
 */
#include "actors/third_person_controller.h"

#include "actors/third_peron_input.h"
#include "platform/animation/animation_animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace game {

void ThirdPersonController::onStart() {
  _input = object().getComponent<ThirdPeronInput>();
  PlayerAnimator = object().getComponent<hd::Animator>();
  // Saved before any probe can zero the speeds. With checkGround on, a later change to walkSpeed
  // or runSpeed is overwritten by these copies at the next clear probe.
  tempwalkSpeed = walkSpeed;
  tempRunSpeed = runSpeed;
}

void ThirdPersonController::onPhysicsStep() {
  if (checkGround) CheckGroundHeight();
  const float h = _input->HorizontalInput;
  // TurnPlayer walks as well, so a turning step moves twice: at full forward axis and the default
  // speeds it advances at 5 + 7 = 12 units per second.
  if ((h <= -0.55f || h >= 0.55f) && _input->VerticalInput > 0.0f) TurnPlayer();
  const float v = _input->VerticalInput;
  if (v > 0.0f && v <= 0.5f)
    Walk();
  else if (v > 0.5f)
    Run();
  else
    PlayerAnimator->setFloat("Speed", 0.0f);
}

void ThirdPersonController::move(float speed) {
  hd::Transform& t = object().transform();
  t.setPosition(t.position() + t.forward() * (speed * _input->VerticalInput * engine().time().deltaTime()));
}

void ThirdPersonController::TurnPlayer() {
  hd::Transform& t = object().transform();
  t.rotate(t.up(), turnSpeed * _input->HorizontalInput * engine().time().deltaTime());
  Walk();
}

void ThirdPersonController::Walk() {
  PlayerAnimator->setFloat("Speed", 0.5f);
  move(walkSpeed);
}

void ThirdPersonController::Run() {
  PlayerAnimator->setFloat("Speed", 1.0f);
  move(runSpeed);
}

void ThirdPersonController::CheckGroundHeight() {
  hd::PhysicsSystem* physics = hd::physicsOf(engine());
  if (!physics) return;
  hd::Transform& t = object().transform();
  // The cast keeps the bit pattern, so -1 becomes a mask with all 32 bits set.
  const uint32_t mask = static_cast<uint32_t>(groundLayer);
  float lastHitDistance = 0.0f;
  if (auto ground = physics->raycast(t.position(), -t.up(), kProbeLength, mask)) {
    // The level comes from the ground object's origin, not from the hit point: a local y of 2 and
    // an OriginHeight of 0.5 give 2.5.
    GroundHeight = ground->collider->object().transform().localPosition().y + OriginHeight;
    lastHitDistance = ground->distance;
    engine().log().info("OnGround");
  } else if (auto above = physics->raycast(t.position(), t.up(), kProbeLength, mask)) {
    lastHitDistance = above->distance;
    engine().log().info("Below Ground");
  }

  const float dt = engine().time().deltaTime();
  if (t.position().y >= GroundHeight) {
    t.setPosition(t.position() - t.up() * (1.5f * dt));
  } else if (t.position().y < OriginHeight - 0.2f) {
    const glm::vec3 local = t.localPosition();
    t.setLocalPosition({local.x, lastHitDistance - local.y, local.z});
  }

  // A hit from 10 to 30 units away changes neither speed: a walker stopped at 9 units stays
  // stopped at 15, until the ray meets nothing.
  if (auto ahead = physics->raycast(t.position(), t.forward(), kProbeLength, mask)) {
    if (ahead->distance < kStopDistance) {
      walkSpeed = 0.0f;
      runSpeed = 0.0f;
      engine().log().info("some thing on front ");
    }
  } else {
    walkSpeed = tempwalkSpeed;
    runSpeed = tempRunSpeed;
  }
}

}  // namespace game
