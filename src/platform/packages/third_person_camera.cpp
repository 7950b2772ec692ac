/*
 * Places the camera object each frame. onFrame gathers the character's place, the look input and a
 * sphere sweep into one step of the OrbitRig, applies the pose it returns, then hides heads too
 * near that position. Hidden heads are shown again when the target is gone or changed, or the
 * camera is deactivated.
 */
#include "platform/packages/third_person_camera.h"

#include <glm/geometric.hpp>

#include "platform/animation/animation_figure.h"
#include "platform/animation/figure_pose.h"
#include "platform/core/engine.h"
#include "platform/packages/virtual_input.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/sphere_cast.h"
#include "platform/view/camera.h"

namespace hd {

void ThirdPersonCamera::setTarget(ObjectRef character) {
  target = character;
  rig_.reset();
}

void ThirdPersonCamera::onActivate() { rig_.reset(); }

void ThirdPersonCamera::onDeactivate() { showHeads(); }

void ThirdPersonCamera::showHeads() {
  // The character may have been destroyed since its heads were hidden; then there is nothing to
  // restore.
  if (SceneObject* character = hidingOn_.get())
    for (const Ref<Figure>& figure : character->getComponents<Figure>()) figure->hideHead = false;
  hidingOn_ = {};
}

void ThirdPersonCamera::hideHeadsNear(SceneObject& character, glm::vec3 camera) {
  // setTarget does not restore the old character's heads; the change is noticed here on the next
  // frame.
  if (hidingOn_.get() != &character) showHeads();
  hidingOn_ = character.ref();
  const Ref<Camera> lens = object().getComponentInChildren<Camera>();
  const float nearClip = lens ? lens->nearClip : 0.0f;
  const glm::mat4 stand = character.transform().localToWorld();
  for (const Ref<Figure>& figure : character.getComponents<Figure>()) {
    const FigureRig* rig = figure->rig();
    const RigLook* look = figure->look();
    const std::optional<FigureHeadBall> head = rig && look ? figureHeadBall(*rig, *look) : std::nullopt;
    // With a head radius of 0.12 and a near clip of 0.1, the head hides within 0.37. A figure
    // without a head ball gets false.
    figure->hideHead = head && glm::distance(glm::vec3(stand * glm::vec4(head->centre, 1.0f)), camera) <
                                   head->radius + nearClip + kHeadClearance;
  }
}

void ThirdPersonCamera::onFrame() {
  SceneObject* t = target.get();
  if (!t) {
    showHeads();
    return;
  }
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
  // Must follow the rig's step, since it measures from the new position.
  hideHeadsNear(*t, pose.position);
}

}  // namespace hd
