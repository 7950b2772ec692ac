// How characters, dogs and cars move when drawn, derived from what the scene already holds, without
// OpenGL: a figure's walk bob and sway follow its Animator's "Speed", it breathes while it stands, nods
// and moves its mouth for a while after a "Talk" trigger (until "Idle"), flushes and frowns while
// "Angry" is true; a car's wheels spin with the distance it rolled and its front wheels steer.
// FrameLooks keeps what has to last from frame to frame: each figure's step phase and eased speed (so
// a change of pace never makes it jump) and when its talk began. A prop (an Animator whose controller
// declares motions) does not move as a figure: each of its triggers shows a named child for a while, or
// swings one open and shut.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>

#include "platform/animation/figure_pose.h"
#include <unordered_map>
#include <vector>

namespace hd {

class Animator;
struct FrameTime;

/// A figure's walk at a pace: 0 standing, 0.5 walking, 1 running (the "Speed" parameter).
struct Gait {
  /// How high the body rises at each step, metres (it never dips below where it stands).
  float bobHeight = 0.0f;
  /// Steps per second: one rise and fall each.
  float stepsPerSecond = 0.0f;
  /// Roll from side to side over a stride of two steps, degrees either way.
  float swayDegrees = 0.0f;
};

/// Still at 0, a walk at 0.5, a run at 1; in between, the nearer ends mixed; clamped to 0..1.
Gait gaitFor(float speed);

/// How a figure looks in one frame.
struct FigurePose {
  /// The drawn pace: "Speed" eased.
  float pace = 0.0f;
  /// Metres up from where its object stands.
  float bob = 0.0f;
  /// Roll about its forward axis, degrees, positive to its right.
  float swayDegrees = 0.0f;
  /// Share its height stretches by as it breathes in (0 to kBreathDepth).
  float breath = 0.0f;
  /// The head's nod forward, degrees.
  float nodDegrees = 0.0f;
  /// How far the mouth is open, 0 shut to 1.
  float mouthOpen = 0.0f;
  bool talking = false;
  bool angry = false;
};

/// How far a figure standing still stretches as it breathes in.
inline constexpr float kBreathDepth = 0.012f;
/// Seconds a figure talks after a "Talk" trigger unless an "Idle" trigger stops it first.
inline constexpr float kTalkSeconds = 4.0f;
/// How quickly the drawn pace follows "Speed": the gap left after t seconds is exp(-kPaceEasing × t).
inline constexpr float kPaceEasing = 10.0f;

/// The figures' poses of the current frame, with what they need of earlier frames.
class FrameLooks {
 public:
  /// Starts a frame at `time`: figures are advanced by its game delta once per engine frame (a second
  /// call in the same frame changes nothing); figures not posed in the previous frame are forgotten.
  void beginFrame(const FrameTime& time);
  /// The pose of the figure `animator` animates, advancing it to this frame the first time it is asked.
  FigurePose pose(const Animator& animator);
  /// What a figure drawn from its rig does this frame (figure_pose.h), advanced the first time it is
  /// asked in a frame: its pace ("Speed" eased, or the pace its measured ground speed makes, if higher),
  /// its speed along its +z over the ground (measured from where `stand`, its object's world matrix,
  /// was a frame before; the pace's usual speed when it was not drawn then, or moved further than a
  /// step could take it), its strides, breath, nod and anger. `height` is its look's height and
  /// `scale` that over its rig's. Arm reaches are left to the caller.
  FigureMotion motion(const Animator* animator, uint64_t key, const glm::mat4& stand, float height, float scale);
  /// Game seconds since the trigger of the prop `animator`'s motion `motion` (an index into its
  /// controller's motions) while that motion runs, else -1. It runs for the motion's seconds after its
  /// trigger, like a figure's talk (first asked after the frame it fired, the trigger is old and the
  /// motion does not run).
  float motionSeconds(const Animator& animator, size_t motion);
  /// How many figures and props are remembered.
  size_t size() const { return figures_.size() + props_.size() + walkers_.size(); }

 private:
  struct Figure {
    int64_t frame = -1;     // the frame it was last advanced in
    float pace = 0.0f;      // eased "Speed"
    double steps = 0.0;     // step phase: whole steps walked and the share of the current one
    int64_t talkFrame = -1; // the frame of the Talk trigger being timed
    double talkSince = 0.0; // game seconds when that trigger was first seen
    FigurePose pose;
  };
  struct Prop {
    int64_t frame = -1;  // the frame it was last asked in
    struct Shown {
      int64_t triggerFrame = -1;  // the frame of the trigger being timed
      double since = 0.0;         // game seconds when that trigger was first seen
      bool on = false;
    };
    std::vector<Shown> motions;
  };
  struct Walker {
    int64_t frame = -1;
    glm::vec3 position{0.0f};
    float groundSpeed = 0.0f;
    double strides = 0.0;
    FigureMotion motion;
  };
  std::unordered_map<uint64_t, Figure> figures_;
  std::unordered_map<uint64_t, Walker> walkers_;
  std::unordered_map<uint64_t, Prop> props_;
  int64_t frame_ = -1;
  double seconds_ = 0.0;  // game time of the frame
  float delta_ = 0.0f;    // game seconds since the previous frame
};

/// A wheel's turn about its axle (the car's x axis) after the car rolled `distance` metres forward
/// (negative: backward) on wheels of `radius`, radians: positive turns the wheel's top forward (+z).
float wheelSpinRadians(float distance, float radius);

/// How far a front wheel `side` units to the right of the car's middle (negative: to the left) turns
/// when the car steers by `steerDegrees` (positive to the right) with `wheelBase` between its axles:
/// each front wheel points at right angles to the line from the one point the car turns about (on the
/// rear axle's line), so the inner wheel turns further than the outer and neither slides sideways.
/// Straight (0), a wheel in the middle, or no wheel base: `steerDegrees` itself. Held within ±89.
float wheelSteerDegrees(float steerDegrees, float wheelBase, float side);

/// The matrix that turns a wheel in the car's own space: about the vertical through `axle` (the wheel's
/// centre, car space) by `steerDegrees` (positive to the right, towards +x) and then about the axle by
/// `spinRadians`. Applied as car world × this × the wheel's own local matrix.
glm::mat4 wheelTurn(glm::vec3 axle, float steerDegrees, float spinRadians);

}  // namespace hd
