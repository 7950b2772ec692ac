/*
 * Computes a follow camera's pose from its target, one frame at a time. OrbitRig::step either
 * snaps the rig behind the target or applies the player's turn, then the automatic swing, then the
 * smoothing of the pivot. Only after that is the sweep made from the new pivot, and its result
 * sets the camera's distance. The free functions hold the angle and easing rules and keep no
 * state.
 */
#include "platform/packages/orbit_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/packages/input_device.h"

namespace hd {

float wrapDegrees(float angle) {
  if (!std::isfinite(angle)) return 0.0f;
  // remainder rounds to the nearest whole turn, so 270 becomes -90 and 190 becomes -170.
  return std::remainder(angle, 360.0f);
}

float headingOf(const glm::vec3& v, float fallback) {
  if (!(std::abs(v.x) > 1e-5f || std::abs(v.z) > 1e-5f)) return fallback;
  return glm::degrees(std::atan2(v.x, v.z));
}

glm::vec3 headingVector(float yaw) {
  const float r = glm::radians(yaw);
  return {std::sin(r), 0.0f, std::cos(r)};
}

LookTurn lookTurnOf(const LookAxes& look, float seconds) {
  const float dt = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  return {look.yaw + look.yawRate * kStickYawSpeed * dt, look.pitch + look.pitchRate * kStickPitchSpeed * dt};
}

float pulledInReach(float wanted, std::optional<float> hit, float previous, float seconds) {
  // The upper bound is raised to kNearestReach when wanted is smaller, because clamp needs its low
  // bound not to exceed its high one.
  const float limit = hit ? std::clamp(*hit, kNearestReach, std::max(wanted, kNearestReach)) : wanted;
  if (previous <= 0.0f || limit <= previous) return limit;  // placed anew, or pulled in at once
  if (!(seconds > 0.0f)) return previous;
  // Exponential easing does not depend on the frame rate. From 2 toward 4 over 0.25 s, exp(-1) =
  // 0.37 of the gap is left, which gives 3.26.
  return limit + (previous - limit) * std::exp(-kEaseOutRate * seconds);
}

float autoFollowYaw(float yaw, float targetYaw, bool moving, float sinceLook, float seconds, const AutoFollow& follow) {
  if (!(seconds > 0.0f) || follow.rate <= 0.0f || sinceLook < follow.afterLook) return yaw;
  if (follow.behindTheWay && !moving) return yaw;
  // Wrapping the difference takes the short way round: from 170 to -170 the gap is 20, not -340.
  const float gap = wrapDegrees(targetYaw - yaw);
  float weight = 1.0f;
  if (follow.behindTheWay) {
    // 1 when the target goes the way the camera looks, 0 from a little past square on toward the
    // camera: walking toward the camera never swings it (which way would it go?), walking across
    // swings it slowly round behind.
    const float along = std::cos(glm::radians(gap));
    // Full weight is reached at about 53 degrees (cosine 0.6) and none is left from about 102
    // (cosine -0.2). At 90 degrees t is 0.25 and the weight 0.16.
    const float t = std::clamp((along + 0.2f) / 0.8f, 0.0f, 1.0f);
    weight = t * t * (3.0f - 2.0f * t);
  }
  const float share = 1.0f - std::exp(-follow.rate * weight * seconds);
  return wrapDegrees(yaw + gap * share);
}

OrbitRig::Pose OrbitRig::step(const FollowPlace& place, const AutoFollow& follow, const Step& in, const SweepFn& sweep) {
  // lastTarget_ is left alone here, so movement made during the pause is still measured at the
  // next step with time.
  if (placed_ && !(in.seconds > 0.0f)) return pose_;  // no game time: the game is paused
  const bool jumped = placed_ && glm::length(in.targetPosition - lastTarget_) > kJumpDistance;
  const float rise = place.height - place.lookHeight;
  const float wanted = std::max(std::hypot(place.distance, rise), kNearestReach);
  const glm::vec3 lookPoint = in.targetPosition + glm::vec3(0.0f, place.lookHeight, 0.0f);
  const float facing = headingOf(in.targetForward, yaw_);
  const bool snap = !placed_ || jumped;
  if (snap) {
    ++placements_;
    yaw_ = facing;
    // The resting pitch follows from the place: 4 behind and 0.5 above the look point gives about
    // 7 degrees.
    pitch_ = std::clamp(glm::degrees(std::atan2(rise, place.distance)), kLowestPitch, kHighestPitch);
    pivot_ = lookPoint;
    // A reach of 0 makes pulledInReach return its limit at once instead of easing out from the old
    // distance.
    reach_ = 0.0f;
    sinceLook_ = 1e9f;
  } else {
    const bool looked = in.look.yaw != 0.0f || in.look.pitch != 0.0f;
    if (looked && std::isfinite(in.look.yaw) && std::isfinite(in.look.pitch)) {
      yaw_ = wrapDegrees(yaw_ + in.look.yaw);
      // This total is not wrapped, unlike yaw_, so that a difference between two readings stays
      // right after full turns.
      playerTurn_ += in.look.yaw;
      pitch_ = std::clamp(pitch_ + in.look.pitch, kLowestPitch, kHighestPitch);
      sinceLook_ = 0.0f;
    } else {
      sinceLook_ += in.seconds;
    }
    const glm::vec3 moved = in.targetPosition - lastTarget_;
    // The threshold is a speed, 0.2 units per second, scaled to the frame; height is ignored, so a
    // target going straight up or down does not count as moving.
    const bool moving = glm::length(glm::vec2(moved.x, moved.z)) > 0.2f * in.seconds;
    const float targetYaw = follow.behindTheWay ? headingOf(moved, facing) : facing;
    yaw_ = autoFollowYaw(yaw_, targetYaw, moving, sinceLook_, in.seconds, follow);
    if (place.smoothing > 0.0f)
      pivot_ = lookPoint + (pivot_ - lookPoint) * std::exp(-place.smoothing * in.seconds);
    else
      pivot_ = lookPoint;
  }
  lastTarget_ = in.targetPosition;
  placed_ = true;

  const float p = glm::radians(pitch_);
  const glm::vec3 out = -headingVector(yaw_) * std::cos(p) + glm::vec3(0.0f, std::sin(p), 0.0f);
  std::optional<float> hit;
  if (sweep) hit = sweep(pivot_, out, wanted);
  reach_ = pulledInReach(wanted, hit, reach_, snap ? 0.0f : in.seconds);
  pose_ = {pivot_ + out * reach_, pivot_};
  return pose_;
}

}  // namespace hd
