// Posing a figure's rig (figure_rig.h) from what its Animator and its motion say, as pure functions:
// the walk and run cycles mixed by the pace ("Speed"), feet that stand still on the ground while they
// carry the body, two-bone reaches for arms and legs, breathing, the talking nod, the angry stance and
// the arms' reach for what the rig layers hold; or seated (in a car, on an arm), hips on the seat. The
// result is each bone's frame in the figure's space (metres, +y up, +z the way it faces, origin where
// it stands); whoever draws puts solids on them.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/animation/figure_rig.h"

namespace hd {

/// How a figure moves at a pace: 0 standing, 0.5 walking, 1 running; in between the nearer two mixed.
struct FigureGait {
  /// Footfalls per second (two to a stride) of a figure as tall as its rig.
  float stepsPerSecond = 0.0f;
  /// The share of a stride each foot stands on the ground.
  float duty = 1.0f;
  /// How high a swinging foot lifts, a share of the rig's height.
  float lift = 0.0f;
  /// How far the body rises and falls over a step, a share of the rig's height.
  float bob = 0.0f;
  /// How far the arms swing either way, degrees.
  float armSwingDegrees = 0.0f;
  /// How far the hands hang from the shoulders, a share of the arm's length (elbows bend as it runs).
  float armReach = 0.97f;
  /// Forward lean of the body, degrees.
  float leanDegrees = 0.0f;
  /// Ground speed at this pace when no motion is measured, rig heights per second.
  float heightsPerSecond = 0.0f;
  /// A tail's wag: either way, degrees, and wags per second.
  float wagDegrees = 18.0f;
  float wagsPerSecond = 1.6f;
};

/// The gait of a pace, clamped to 0..1 (not a number: standing).
FigureGait figureGaitFor(float pace);

/// The pace at which a figure covers `heightsPerSecond` of its own heights a second: 0 below a slow
/// shuffle, a walk's 0.5 at a walk's speed, 1 at a run's and beyond.
float paceForSpeed(float heightsPerSecond);

/// Strides per second of a figure `height` metres tall, `scale` times as tall as its rig, moving at
/// `groundSpeed` (metres a second) at `gait`: smaller figures step quicker (as one over the square root of the scale, as legs
/// swing like pendulums), and a speed that would stretch a stance's sweep past its longest quickens
/// the stride instead.
float strideRate(const FigureGait& gait, float height, float scale, float groundSpeed);

/// Where a foot is at `phase` (a share of a stride, any number, taken modulo 1) of a cycle in which it
/// stands on the ground for the share `duty`, moving back along the body from +stride/2 to -stride/2
/// in front of its hip, then swings forward again lifting `lift` at the middle of the swing:
/// x is its distance ahead of the hip, y its height above the ground.
glm::vec2 footCycle(float phase, float duty, float stride, float lift);

/// A two-bone chain from `root` (upper bone `upper` long, lower `lower`) reaching for `target`: the
/// middle joint bends towards `bend` (a direction); out of reach (too far, or nearer than the bones
/// can fold) the end stops at the limit on the line to the target.
struct TwoBoneReach {
  glm::vec3 joint{0.0f};
  glm::vec3 end{0.0f};
  bool reached = false;
};
TwoBoneReach solveTwoBone(glm::vec3 root, glm::vec3 target, float upper, float lower, glm::vec3 bend);

/// An arm's reach for what a rig layer holds: the hand's target in the figure's space and how strongly
/// it pulls (0: the arm swings as it walks; 1: the hand is at the target).
struct ArmReach {
  RigSide side = RigSide::Left;
  glm::vec3 target{0.0f};
  float weight = 0.0f;
};

/// What a figure is doing in one frame.
struct FigureMotion {
  /// The drawn pace, 0..1 ("Speed", eased).
  float pace = 0.0f;
  /// How fast it moves forward over the ground, metres per second.
  float groundSpeed = 0.0f;
  /// Strides walked, the share of the current one included: the cycle's phase.
  double strides = 0.0;
  /// Game seconds, for breathing and the tail.
  double seconds = 0.0;
  /// 0..1: how far it breathes in.
  float breath = 0.0f;
  /// The head's nod forward, degrees.
  float nodDegrees = 0.0f;
  bool angry = false;
  /// Sitting: the hips on a seat at the figure's origin, thighs forward along it, shins sloping down to
  /// feet well ahead (as in a car), the back leaning a little back, hands in the lap unless a reach
  /// takes them (the wheel); no step whatever the ground speed (a figure riding in a car). A rig
  /// without legs ignores it.
  bool seated = false;
  std::vector<ArmReach> reaches;
};

/// Every bone's frame for `motion`, indexed as the rig's bones, in the figure's space at the look's
/// height: a bone's solid is drawn at frame × translate(center) scaled to its size. `out` is reused.
void poseFigure(const FigureRig& rig, const RigLook& look, const FigureMotion& motion, std::vector<glm::mat4>& out);

/// The ball round a figure's head and everything hanging from it (hair, glasses, hat) as it stands at
/// rest, in the figure's space at the look's height: what a camera must keep clear of.
struct FigureHeadBall {
  glm::vec3 centre{0.0f};
  float radius = 0.0f;
};
/// None for a rig without a head bone.
std::optional<FigureHeadBall> figureHeadBall(const FigureRig& rig, const RigLook& look);

/// How far the chest swells as a figure breathes in, a share of its size.
inline constexpr float kFigureBreathDepth = 0.03f;
/// A seated figure's hips stand this share of the rig's height over the seat (the thighs' thickness).
inline constexpr float kSeatLift = 0.05f;
/// How far a seated figure's back leans back, degrees.
inline constexpr float kSeatReclineDegrees = 8.0f;

}  // namespace hd
