/*
 * Works out how figures, props and wheels move in the drawn picture, from animator parameters,
 * trigger history and positions. beginFrame must come first in a frame, as it sets the clock the
 * other FrameLooks methods read. Each of them computes an entry once per frame and then answers
 * from the stored result, so repeated queries do not advance a motion twice. Eased paces and
 * stride counts live in maps between frames; an entry left unused for a frame is dropped and
 * starts afresh. The wheel functions keep no state.
 */
#include "render/gl/animated_looks.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <numbers>
#include <string_view>

#include "platform/animation/animation_animator.h"
#include "platform/core/frame_time.h"

namespace hd {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
// The values are bob height, steps per second and sway in degrees; gaitFor reaches this gait at
// speed 0.5 and kRun at 1.
constexpr Gait kWalk{0.035f, 1.8f, 2.0f};
constexpr Gait kRun{0.07f, 2.6f, 3.5f};
constexpr float kBreathsPerSecond = 0.3f;
constexpr float kNodsPerSecond = 1.3f;
constexpr float kNodDegrees = 4.0f;
constexpr float kSyllablesPerSecond = 4.0f;

// The parameter by name and kind, read without the warnings Animator's getters write for names its
// controller lacks: a figure need not declare what its look can use.
const ParameterValue* parameter(const Animator& animator, std::string_view name, ParameterKind kind) {
  for (const ParameterValue& p : animator.parameters())
    if (p.name == name && p.kind == kind) return &p;
  return nullptr;
}

// The frame of the newest "Talk" trigger when it is newer than every "Idle" one, else -1.
int64_t talkingSince(const Animator& animator) {
  const auto& history = animator.triggerHistory();
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    if (it->name == "Talk") return it->frame;
    if (it->name == "Idle") return -1;
  }
  return -1;
}

// Index and generation both go into the key, so a later animator in the same slot with a new
// generation does not inherit old state.
uint64_t keyOf(const Animator& animator) {
  const SlotId id = animator.ref<Animator>().id();
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

Gait gaitFor(float speed) {
  const float s = std::isfinite(speed) ? std::clamp(speed, 0.0f, 1.0f) : 0.0f;
  if (s <= 0.0f) return {};
  if (s <= 0.5f) {
    const float k = s / 0.5f;
    return {kWalk.bobHeight * k, kWalk.stepsPerSecond, kWalk.swayDegrees * k};
  }
  const float k = (s - 0.5f) / 0.5f;
  return {kWalk.bobHeight + (kRun.bobHeight - kWalk.bobHeight) * k,
          kWalk.stepsPerSecond + (kRun.stepsPerSecond - kWalk.stepsPerSecond) * k,
          kWalk.swayDegrees + (kRun.swayDegrees - kWalk.swayDegrees) * k};
}

void FrameLooks::beginFrame(const FrameTime& time) {
  if (time.frame == frame_) return;
  // Here frame_ is still the previous frame, so this drops what was not asked for during it.
  // Setting frame_ first would drop everything.
  std::erase_if(figures_, [&](const auto& entry) { return entry.second.frame < frame_; });
  std::erase_if(props_, [&](const auto& entry) { return entry.second.frame < frame_; });
  std::erase_if(walkers_, [&](const auto& entry) { return entry.second.frame < frame_; });
  frame_ = time.frame;
  seconds_ = nsToSeconds(time.gameTimeNs);
  delta_ = static_cast<float>(nsToSeconds(time.deltaNs));
}

FigurePose FrameLooks::pose(const Animator& animator) {
  Figure& f = figures_[keyOf(animator)];
  if (f.frame == frame_) return f.pose;
  const bool first = f.frame < 0;
  f.frame = frame_;

  const ParameterValue* speed = parameter(animator, "Speed", ParameterKind::Float);
  const float target = speed ? speed->floatValue : 0.0f;
  // The exponential makes easing independent of the frame rate: two half steps equal one whole
  // step. With no time passed the pace stays put.
  f.pace = first ? target : target + (f.pace - target) * std::exp(-kPaceEasing * delta_);
  const Gait gait = gaitFor(f.pace);
  // Steps are summed rather than computed as time times rate, so a change of rate does not make
  // the legs jump.
  f.steps += static_cast<double>(gait.stepsPerSecond * delta_);
  // Bob repeats every step, sway every two. For 5.5 steps this gives 1.5: the bob is at its top
  // and the sway at its negative end.
  const auto step = static_cast<float>(f.steps - std::floor(f.steps / 2) * 2);  // 0..2: one stride

  FigurePose& p = f.pose;
  p = {};
  p.pace = f.pace;
  p.bob = gait.bobHeight * 0.5f * (1.0f - std::cos(kTau * step));
  p.swayDegrees = gait.swayDegrees * std::sin(kTau * step / 2);
  // Breathing fades out as the figure starts to move: full at pace 0, 0.6 at 0.1, none from 0.25.
  const float still = 1.0f - std::clamp(f.pace / 0.25f, 0.0f, 1.0f);
  const auto t = static_cast<float>(seconds_);
  p.breath = kBreathDepth * still * 0.5f * (1.0f - std::cos(kTau * kBreathsPerSecond * t));

  const int64_t talk = talkingSince(animator);
  // A differing frame marks a new Talk, so the start time is set once and not at every pose.
  if (talk >= 0 && talk != f.talkFrame) {
    f.talkFrame = talk;
    // A figure posed for the first time cannot tell how long ago an earlier frame's Talk was: its line
    // is taken as over, or every figure coming back into view would start talking again.
    f.talkSince = first && talk < frame_ ? seconds_ - kTalkSeconds : seconds_;
  }
  p.talking = talk >= 0 && seconds_ - f.talkSince < kTalkSeconds;
  if (p.talking) {
    p.nodDegrees = kNodDegrees * std::sin(kTau * kNodsPerSecond * t);
    p.mouthOpen = 0.5f * (1.0f - std::cos(kTau * kSyllablesPerSecond * t));
  }
  const ParameterValue* angry = parameter(animator, "Angry", ParameterKind::Bool);
  p.angry = angry && angry->boolValue;
  return p;
}

FigureMotion FrameLooks::motion(const Animator* animator, uint64_t key, const glm::mat4& stand, float height,
                                float scale) {
  Walker& w = walkers_[key];
  if (w.frame == frame_) return w.motion;
  const bool first = w.frame < 0;
  w.frame = frame_;
  const FigurePose look = animator ? pose(*animator) : FigurePose{};
  const glm::vec3 position(stand[3]);
  // The tiny z term keeps the direction defined when the matrix's z column is zero.
  const glm::vec3 forward = glm::normalize(glm::vec3(stand[2]) + glm::vec3(0.0f, 0.0f, 1e-9f));
  const float nominal = figureGaitFor(look.pace).heightsPerSecond * height;
  // A figure moves at most a few metres a frame; a longer jump is a spawn or a teleport, not a step.
  const float moved = glm::distance(position, w.position);
  // The pace's own speed serves for a first sight or a jump. Otherwise the speed is the movement
  // along forward, negative when walking backwards; with time stopped the last one holds. At a
  // delta of 0.05 a move of 0.65 or more counts as a jump.
  float speed = nominal;
  if (!first && delta_ > 0.0f && moved < 12.0f * delta_ + 0.05f)
    speed = glm::dot(position - w.position, forward) / delta_;
  else if (!first && delta_ <= 0.0f)
    speed = w.groundSpeed;
  w.groundSpeed = first ? speed : speed + (w.groundSpeed - speed) * std::exp(-kPaceEasing * delta_);
  w.position = position;

  FigureMotion& m = w.motion;
  // The larger pace wins, so a figure that is moved without a Speed parameter still walks.
  // Dividing by height gives body heights per second.
  m.pace = std::max(look.pace, paceForSpeed(std::abs(w.groundSpeed) / height));
  m.groundSpeed = w.groundSpeed;
  w.strides += static_cast<double>(strideRate(figureGaitFor(m.pace), height, scale, w.groundSpeed) * delta_);
  m.strides = w.strides;
  m.seconds = seconds_;
  m.breath = look.breath / kBreathDepth;
  m.nodDegrees = look.nodDegrees;
  m.angry = look.angry;
  m.reaches.clear();
  return m;
}

// Gives the seconds since the motion's trigger, or -1 when it is not playing or the index is out
// of range. The first query in a frame updates all motions of the controller together.
float FrameLooks::motionSeconds(const Animator& animator, size_t motion) {
  const AnimatorController* controller = animator.controller();
  if (!controller || motion >= controller->motions.size()) return -1.0f;
  Prop& prop = props_[keyOf(animator)];
  if (prop.frame != frame_) {
    const bool first = prop.frame < 0;
    prop.frame = frame_;
    prop.motions.resize(controller->motions.size());
    const auto& history = animator.triggerHistory();
    for (size_t i = 0; i < controller->motions.size(); ++i) {
      const TriggerMotion& m = controller->motions[i];
      Prop::Shown& shown = prop.motions[i];
      auto it = std::find_if(history.rbegin(), history.rend(), [&](const TriggerRecord& r) { return r.name == m.trigger; });
      const int64_t fired = it == history.rend() ? -1 : it->frame;
      if (fired >= 0 && fired != shown.triggerFrame) {
        shown.triggerFrame = fired;
        // On first sight an older trigger is dated one full motion back and so counts as over:
        // with 2 s of motion at time 10, since is 8 and 10 - 8 < 2 fails.
        shown.since = first && fired < frame_ ? seconds_ - m.seconds : seconds_;
      }
      shown.on = fired >= 0 && seconds_ - shown.since < m.seconds;
    }
  }
  const Prop::Shown& shown = prop.motions[motion];
  return shown.on ? static_cast<float>(seconds_ - shown.since) : -1.0f;
}

float wheelSpinRadians(float distance, float radius) {
  return radius > 1e-4f && std::isfinite(distance) ? distance / radius : 0.0f;
}

// Turns the middle steering angle into that of a wheel offset sideways, so the inner wheel turns
// more. For 30 degrees and a wheel base of 2.5, a side of 0.75 gives about 34.9 and -0.75 about
// 26.2.
float wheelSteerDegrees(float steerDegrees, float wheelBase, float side) {
  const float steer = std::clamp(std::isfinite(steerDegrees) ? steerDegrees : 0.0f, -89.0f, 89.0f);
  // Near zero the turning point runs off to infinity, so the angle is returned as it is.
  if (std::abs(steer) < 1e-3f || !(wheelBase > 1e-3f) || !std::isfinite(side)) return steer;
  // The point turned about lies on the rear axle's line, wheelBase / tan(steer) to the right of the middle.
  const float centre = wheelBase / std::tan(glm::radians(steer));
  float degrees = glm::degrees(std::atan(wheelBase / (centre - side)));
  // Past the centre (a wheel further out than the turning point) the angle wraps: keep the steering's side.
  if ((degrees > 0.0f) != (steer > 0.0f)) degrees += steer > 0.0f ? 180.0f : -180.0f;
  // Undoing the wrap can pass 90: with base 2.5, centre 0.5 and side 0.75, -84.3 becomes 95.7 and
  // is cut to 89.
  return std::clamp(degrees, -89.0f, 89.0f);
}

// The last call acts on a point first: the axle moves to the origin, the wheel spins about x, then
// steers about y and moves back. Swapping the rotations would tip the steering axis as the wheel
// rolls.
glm::mat4 wheelTurn(glm::vec3 axle, float steerDegrees, float spinRadians) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), axle);
  m = glm::rotate(m, glm::radians(steerDegrees), glm::vec3(0, 1, 0));
  m = glm::rotate(m, spinRadians, glm::vec3(1, 0, 0));
  return glm::translate(m, -axle);
}

}  // namespace hd
