#include "platform/animation/figure_pose.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

namespace hd {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr FigureGait kStand{0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.97f, 0.0f, 0.0f, 14.0f, 1.2f};
constexpr FigureGait kWalk{1.8f, 0.62f, 0.05f, 0.011f, 20.0f, 0.95f, 2.0f, 0.8f, 22.0f, 2.0f};
constexpr FigureGait kRun{2.8f, 0.38f, 0.1f, 0.022f, 38.0f, 0.72f, 9.0f, 2.6f, 30.0f, 3.2f};
// The longest a foot sweeps along the ground in one stance, a share of the figure's height: past it the
// stride quickens rather than the legs overreaching.
constexpr float kLongestSweep = 0.42f;

float mixf(float a, float b, float k) { return a + (b - a) * k; }

FigureGait mixGait(const FigureGait& a, const FigureGait& b, float k) {
  return {mixf(a.stepsPerSecond, b.stepsPerSecond, k), mixf(a.duty, b.duty, k), mixf(a.lift, b.lift, k),
          mixf(a.bob, b.bob, k), mixf(a.armSwingDegrees, b.armSwingDegrees, k), mixf(a.armReach, b.armReach, k),
          mixf(a.leanDegrees, b.leanDegrees, k), mixf(a.heightsPerSecond, b.heightsPerSecond, k),
          mixf(a.wagDegrees, b.wagDegrees, k), mixf(a.wagsPerSecond, b.wagsPerSecond, k)};
}

float fraction(double x) { return static_cast<float>(x - std::floor(x)); }

// Any unit vector at right angles to `v` (unit length).
glm::vec3 perpendicular(glm::vec3 v) {
  const glm::vec3 other = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  return glm::normalize(glm::cross(v, other));
}

// A limb segment's frame at `from`, hanging towards `to` (its -y), its +z turned as near `facing` as
// the segment allows: at rest (hanging straight down, facing forward) it is the identity's rotation.
glm::mat4 segment(glm::vec3 from, glm::vec3 to, glm::vec3 facing) {
  glm::vec3 y = from - to;
  const float length = glm::length(y);
  y = length > 1e-6f ? y / length : glm::vec3(0, 1, 0);
  glm::vec3 z = facing - y * glm::dot(facing, y);
  z = glm::length(z) > 1e-5f ? glm::normalize(z) : perpendicular(y);
  const glm::vec3 x = glm::cross(y, z);
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x, 0);
  m[1] = glm::vec4(y, 0);
  m[2] = glm::vec4(z, 0);
  m[3] = glm::vec4(from, 1);
  return m;
}

glm::vec3 origin(const glm::mat4& m) { return glm::vec3(m[3]); }

// Frames of every bone with no rotation of its own: where the rig stands at rest.
void restFrames(const FigureRig& rig, std::vector<glm::mat4>& out) {
  out.assign(rig.bones.size(), glm::mat4(1.0f));
  for (size_t i = 0; i < rig.bones.size(); ++i) {
    const RigBone& b = rig.bones[i];
    const glm::mat4 parent = b.parent >= 0 ? out[b.parent] : glm::mat4(1.0f);
    out[i] = glm::translate(parent, b.at) * glm::mat4_cast(b.rotation);
  }
}

float boneLength(const FigureRig& rig, int child) { return glm::length(rig.bones[child].at); }

}  // namespace

FigureGait figureGaitFor(float pace) {
  const float s = std::isfinite(pace) ? std::clamp(pace, 0.0f, 1.0f) : 0.0f;
  if (s <= 0.0f) return kStand;
  if (s <= 0.5f) {
    FigureGait g = mixGait(kStand, kWalk, s / 0.5f);
    // The cadence and the share of a stride on the ground are a walk's from the first step: a slow walk
    // takes short steps, not slow ones.
    g.stepsPerSecond = kWalk.stepsPerSecond;
    g.duty = kWalk.duty;
    return g;
  }
  return mixGait(kWalk, kRun, (s - 0.5f) / 0.5f);
}

float paceForSpeed(float heightsPerSecond) {
  const float v = std::isfinite(heightsPerSecond) ? std::abs(heightsPerSecond) : 0.0f;
  if (v < 0.1f) return 0.0f;
  if (v <= kWalk.heightsPerSecond) return 0.5f * v / kWalk.heightsPerSecond;
  return std::min(1.0f, 0.5f + 0.5f * (v - kWalk.heightsPerSecond) / (kRun.heightsPerSecond - kWalk.heightsPerSecond));
}

float strideRate(const FigureGait& gait, float height, float scale, float groundSpeed) {
  const float k = std::max(scale, 0.05f);
  const float base = gait.stepsPerSecond / 2.0f / std::sqrt(k);
  const float speed = std::isfinite(groundSpeed) ? std::abs(groundSpeed) : 0.0f;
  // The sweep of one stance is speed × duty / rate; held under the longest, the rate grows instead.
  return std::max(base, speed * gait.duty / (kLongestSweep * std::max(height, 0.05f)));
}

glm::vec2 footCycle(float phase, float duty, float stride, float lift) {
  const float p = std::isfinite(phase) ? phase - std::floor(phase) : 0.0f;
  const float d = std::clamp(duty, 0.05f, 1.0f);
  if (p < d || d >= 1.0f) return {stride * (0.5f - p / d), 0.0f};
  const float u = (p - d) / (1.0f - d);
  const float ease = u * u * (3.0f - 2.0f * u);
  return {stride * (ease - 0.5f), lift * std::sin(std::numbers::pi_v<float> * u)};
}

TwoBoneReach solveTwoBone(glm::vec3 root, glm::vec3 target, float upper, float lower, glm::vec3 bend) {
  TwoBoneReach r;
  const float a = std::max(upper, 1e-5f), b = std::max(lower, 1e-5f);
  glm::vec3 toTarget = target - root;
  const float distance = glm::length(toTarget);
  const glm::vec3 dir = distance > 1e-6f ? toTarget / distance : glm::vec3(0, -1, 0);
  const float nearest = std::abs(a - b) + 1e-4f, farthest = a + b - 1e-4f;
  r.reached = distance >= nearest - 1e-4f && distance <= farthest + 1e-4f;
  const float d = std::clamp(distance, nearest, farthest);
  r.end = root + dir * d;
  const float cosA = std::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
  glm::vec3 side = bend - dir * glm::dot(bend, dir);
  side = glm::length(side) > 1e-5f ? glm::normalize(side) : perpendicular(dir);
  r.joint = root + dir * (a * cosA) + side * (a * std::sqrt(1.0f - cosA * cosA));
  return r;
}

std::optional<FigureHeadBall> figureHeadBall(const FigureRig& rig, const RigLook& look) {
  if (rig.head < 0) return std::nullopt;
  std::vector<glm::mat4> rest;
  restFrames(rig, rest);
  const float scale = look.height / rig.height;
  auto sizeOf = [&](int bone) {
    auto sized = look.sizes.find(bone);
    return sized != look.sizes.end() ? sized->second : rig.bones[bone].size;
  };
  auto solidCentre = [&](int bone) { return glm::vec3(rest[bone] * glm::vec4(rig.bones[bone].center, 1.0f)); };
  FigureHeadBall ball{solidCentre(rig.head), 0.0f};
  // Bones come parents first, so one pass finds everything under the head.
  std::vector<bool> under(rig.bones.size(), false);
  for (size_t i = 0; i < rig.bones.size(); ++i) {
    const int bone = static_cast<int>(i);
    const int parent = rig.bones[i].parent;
    under[i] = bone == rig.head || (parent >= 0 && under[parent]);
    if (!under[i]) continue;
    const glm::vec3 size = sizeOf(bone);
    if (size == glm::vec3(0.0f)) continue;
    const float half = std::max({size.x, size.y, size.z}) / 2;
    ball.radius = std::max(ball.radius, glm::distance(solidCentre(bone), ball.centre) + half);
  }
  ball.centre *= scale;
  ball.radius *= scale;
  return ball;
}

void poseFigure(const FigureRig& rig, const RigLook& look, const FigureMotion& motion, std::vector<glm::mat4>& out) {
  const float scale = look.height / rig.height;  // figure metres per rig unit
  // A seated figure takes no step, however fast its seat moves.
  const bool seated = motion.seated && !rig.legs.empty();
  const float groundSpeed = seated || !std::isfinite(motion.groundSpeed) ? 0.0f : motion.groundSpeed;
  const FigureGait gait = figureGaitFor(seated ? 0.0f : motion.pace);
  const float rate = strideRate(gait, look.height, scale, groundSpeed);
  // Everything below is in rig units; the frames are scaled to the look's height at the end.
  const float speed = groundSpeed / scale;
  const float stride = rate > 0.0f ? speed * gait.duty / rate : 0.0f;
  const float phase = fraction(motion.strides);
  const auto t = static_cast<float>(motion.seconds);

  std::vector<glm::mat4> rest;
  restFrames(rig, rest);
  out.assign(rig.bones.size(), glm::mat4(1.0f));
  std::vector<bool> done(rig.bones.size(), false);

  // The body: lowered as far as the longest leg needs to keep its feet on the ground at the ends of a
  // stride, rising and falling twice a stride, leaning into its pace (and into its anger).
  float drop = 0.0f;
  for (const RigLeg& leg : rig.legs) {
    const float length = boneLength(rig, leg.lower) + boneLength(rig, leg.foot);
    const float high = origin(rest[leg.upper]).y - origin(rest[leg.foot]).y;
    const float reach = 0.985f * length;
    const float need = high - std::sqrt(std::max(0.0f, reach * reach - stride * stride / 4.0f));
    drop = std::max(drop, need);
  }
  const float firstDuty = rig.legs.empty() ? 0.0f : gait.duty / 2;
  const float bob = gait.bob * rig.height * 0.5f * (1.0f + std::cos(2.0f * kTau * (phase - firstDuty)));
  const float lean = seated ? -kSeatReclineDegrees : gait.leanDegrees + (motion.angry ? 6.0f : 0.0f);
  const float breath = std::clamp(motion.breath, 0.0f, 1.0f) * kFigureBreathDepth;
  const float stepping = seated ? 0.0f : std::clamp(motion.pace / 0.25f, 0.0f, 1.0f);
  const float twist = 5.0f * stepping * std::sin(kTau * phase);

  // Each foot's place on its cycle; the arms swing with the opposite foot.
  const float legPhaseMix = std::clamp((motion.pace - 0.5f) / 0.5f, 0.0f, 1.0f);
  std::vector<glm::vec2> feet;
  for (const RigLeg& leg : rig.legs)
    feet.push_back(footCycle(phase + mixf(leg.walkPhase, leg.runPhase, legPhaseMix), gait.duty, stride, gait.lift * rig.height));

  auto armOf = [&](int bone) -> const RigArm* {
    for (const RigArm& a : rig.arms)
      if (a.upper == bone) return &a;
    return nullptr;
  };
  auto legOf = [&](int bone) -> int {
    for (size_t i = 0; i < rig.legs.size(); ++i)
      if (rig.legs[i].upper == bone) return static_cast<int>(i);
    return -1;
  };

  for (size_t i = 0; i < rig.bones.size(); ++i) {
    if (done[i]) continue;
    const RigBone& b = rig.bones[i];
    const int bi = static_cast<int>(i);
    const glm::mat4 parent = b.parent >= 0 ? out[b.parent] : glm::mat4(1.0f);
    if (const int li = legOf(bi); li >= 0) {
      const RigLeg& leg = rig.legs[li];
      const glm::vec3 hip = origin(glm::translate(parent, b.at));
      const glm::vec3 restAnkle = origin(rest[leg.foot]);
      glm::vec3 ankle{restAnkle.x, restAnkle.y + feet[li].y, origin(rest[leg.upper]).z + feet[li].x};
      glm::vec3 knee{0.0f, 0.0f, leg.knee};
      if (seated) {
        // Legs forward as on a car's seat: the knee a little raised, the shin sloping down to a foot
        // well ahead of the knee.
        const float thigh = boneLength(rig, leg.lower), shin = boneLength(rig, leg.foot);
        ankle = {hip.x, hip.y - 0.6f * shin, hip.z + thigh + 0.7f * shin};
        knee = {0.0f, 1.0f, 1.0f};
      }
      const TwoBoneReach r = solveTwoBone(hip, ankle, boneLength(rig, leg.lower), boneLength(rig, leg.foot), knee);
      out[leg.upper] = segment(hip, r.joint, knee);
      out[leg.lower] = segment(r.joint, r.end, knee);
      out[leg.foot] = glm::translate(glm::mat4(1.0f), r.end);
      done[leg.upper] = done[leg.lower] = done[leg.foot] = true;
      continue;
    }
    if (const RigArm* arm = armOf(bi)) {
      const glm::vec3 shoulder = origin(glm::translate(parent, b.at));
      const float side = arm->side == RigSide::Left ? -1.0f : 1.0f;
      const float length = boneLength(rig, arm->lower) + boneLength(rig, arm->hand);
      // Swinging: forward as the foot on the other side is, elbows bent more as it runs.
      float swing = 0.0f;
      for (size_t l = 0; l < rig.legs.size() && stride > 1e-5f; ++l) {
        const float legSide = origin(rest[rig.legs[l].upper]).x < 0.0f ? -1.0f : 1.0f;
        if (legSide != side) {
          swing = -gait.armSwingDegrees * feet[l].x / (stride / 2);
          break;
        }
      }
      const float a = glm::radians(swing);
      const float hang = gait.armReach * length;
      glm::vec3 target = shoulder + glm::vec3(side * 0.03f * rig.height, -hang * std::cos(a), hang * std::sin(a));
      glm::vec3 elbow{side * 0.3f, 0.0f, -1.0f};
      if (seated) {
        // Hands in the lap, on the thighs a little ahead of the hips.
        const glm::vec3 hips = origin(out[rig.hips]);
        const float thigh = boneLength(rig, rig.legs.front().lower);  // seated: the rig has legs
        target = {hips.x + side * 0.07f * rig.height, hips.y + 0.05f * rig.height, hips.z + 0.6f * thigh};
        elbow = {side * 0.4f, 0.0f, -1.0f};
      } else if (motion.angry && rig.hips >= 0) {
        // Hands on the hips, elbows out.
        const glm::vec3 hips = origin(out[rig.hips]);
        target = {hips.x + side * 0.11f * rig.height, hips.y + 0.03f * rig.height, hips.z - 0.01f * rig.height};
        elbow = {side, 0.0f, -0.4f};
      }
      for (const ArmReach& reach : motion.reaches) {
        if (reach.side != arm->side) continue;
        const float w = std::clamp(reach.weight, 0.0f, 1.0f);
        target += (reach.target / scale - target) * w;
        elbow += (glm::vec3(side * 0.7f, -1.0f, -0.3f) - elbow) * w;
      }
      const TwoBoneReach r = solveTwoBone(shoulder, target, boneLength(rig, arm->lower), boneLength(rig, arm->hand), elbow);
      out[arm->upper] = segment(shoulder, r.joint, elbow);
      out[arm->lower] = segment(r.joint, r.end, elbow);
      out[arm->hand] = segment(r.end, r.end + (r.end - r.joint), elbow);
      done[arm->upper] = done[arm->lower] = done[arm->hand] = true;
      continue;
    }
    glm::mat4 m = glm::translate(parent, b.at);
    if (bi == rig.hips && seated) {
      m = glm::translate(parent, {b.at.x, kSeatLift * rig.height, b.at.z});
    } else if (bi == rig.hips) {
      m = glm::translate(m, {0.0f, bob - drop, 0.0f});
      m = glm::rotate(m, glm::radians(twist), glm::vec3(0, 1, 0));
    } else if (bi == rig.spine) {
      m = glm::rotate(m, glm::radians(lean), glm::vec3(1, 0, 0));
      m = glm::rotate(m, glm::radians(-2.0f * twist), glm::vec3(0, 1, 0));
      m = glm::scale(m, {1.0f + breath * 0.5f, 1.0f + breath * 0.3f, 1.0f + breath});
    } else if (bi == rig.head) {
      const float nod = motion.nodDegrees + (motion.angry ? 5.0f : 0.0f) - (rig.spine >= 0 ? lean * 0.6f : 0.0f);
      m = glm::rotate(m, glm::radians(nod), glm::vec3(1, 0, 0));
    } else if (bi == rig.tail) {
      const float wag = gait.wagDegrees * std::sin(kTau * gait.wagsPerSecond * t);
      m = glm::rotate(m, glm::radians(wag), glm::vec3(0, 1, 0));
    }
    out[i] = m * glm::mat4_cast(b.rotation);
  }
  const glm::mat4 toFigure = glm::scale(glm::mat4(1.0f), glm::vec3(scale));
  for (glm::mat4& m : out) m = toFigure * m;
}

}  // namespace hd
