// The follow cameras' rig and the heading a character walks in, without an engine: the pull-in before
// walls, the swing back behind the target, and a character walked under the rig frame by frame (no
// flip when it walks toward the camera, a steady line while a key is held, steering by the mouse).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/packages/input_device.h"
#include "platform/packages/move_heading.h"
#include "platform/packages/orbit_rig.h"

namespace {

using hd::AutoFollow;
using hd::FollowPlace;
using hd::LookTurn;
using hd::OrbitRig;

constexpr float kFrame = 1.0f / 60;

TEST(OrbitRig, PullsInAtOnceBeforeAWallAndEasesOutOnceClear) {
  const float eased = 4.0f + (2.0f - 4.0f) * std::exp(-hd::kEaseOutRate * 0.5f);
  const struct {
    float wanted;
    std::optional<float> hit;
    float previous, seconds, expected;
    const char* why;
  } cases[] = {
      {4, std::nullopt, 0, 0, 4, "placed anew with the way clear: all the way out"},
      {4, 1.5f, 0, 0, 1.5f, "placed anew before a wall: in front of it"},
      {4, 2.0f, 4, kFrame, 2.0f, "a wall comes between: in front of it in the same frame"},
      {4, 0.05f, 4, kFrame, hd::kNearestReach, "a wall right behind the target: no nearer than the nearest"},
      {4, 6.0f, 2, 0.5f, eased, "a hit beyond the resting place counts as clear"},
      {4, std::nullopt, 2, 0.5f, eased, "clear again: eased out, not a jump"},
      {4, 3.0f, 2, 100.0f, 3.0f, "the wall moved off: out only as far as it lets"},
      {4, std::nullopt, 2, 0, 2, "no game time: it stays"},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(hd::pulledInReach(c.wanted, c.hit, c.previous, c.seconds), c.expected, 1e-4f) << c.why;
}

TEST(OrbitRig, SwingsBehindItsTargetOnlyWhenLeftAloneAndNeverForATargetFacingIt) {
  const AutoFollow walk;
  const AutoFollow car{3.0f, 1.0f, false};
  const struct {
    float yaw, targetYaw;
    bool moving;
    float sinceLook;
    const AutoFollow* follow;
    const char* why;
    bool turns;
  } cases[] = {
      {0, 60, true, 10, &walk, "walking off to the side: swings after it", true},
      {0, 90, true, 10, &walk, "walking straight across: swings, slowly", true},
      {0, 180, true, 10, &walk, "walking toward the camera: stays", false},
      {0, -150, true, 10, &walk, "walking toward the camera at a slant: stays", false},
      {0, 60, false, 10, &walk, "a character standing still: stays", false},
      {0, 60, true, 0.5f, &walk, "the player turned it just now: stays", false},
      {0, 180, false, 10, &car, "a car is followed from behind whatever it does", true},
  };
  for (const auto& c : cases) {
    const float after = hd::autoFollowYaw(c.yaw, c.targetYaw, c.moving, c.sinceLook, kFrame, *c.follow);
    if (c.turns) {
      EXPECT_NE(after, c.yaw) << c.why;
      EXPECT_LT(std::abs(hd::wrapDegrees(after - c.yaw)), std::abs(hd::wrapDegrees(c.targetYaw - c.yaw)))
          << c.why << ": toward the target's heading, without overshooting";
    } else {
      EXPECT_EQ(after, c.yaw) << c.why;
    }
  }
  // Across a whole turn of the target's facing the swing in one frame never jumps: the rate falls
  // smoothly to nothing as the facing comes round toward the camera.
  float last = 0.0f;
  for (float target = 0.0f; target <= 180.0f; target += 1.0f) {
    const float step = hd::wrapDegrees(hd::autoFollowYaw(0.0f, target, true, 10, kFrame, walk));
    EXPECT_LT(std::abs(step - last), 0.05f) << "facing " << target;
    last = step;
  }
}

// A character on flat ground, walked as CharacterController walks it (axes taken in MoveHeading's
// heading, turning toward its way at 540 degrees a second, 2 units a second), followed by a rig.
struct Walk {
  OrbitRig rig;
  hd::MoveHeading heading;
  glm::vec3 at{0.0f};
  float facing = 0.0f;  // degrees
  FollowPlace place;

  // The rig takes its place behind the character facing +z; then the character turns to `startFacing`.
  explicit Walk(float startFacing) {
    frame({0, 0});
    facing = startFacing;
  }

  // One frame; returns the direction walked in (zero standing).
  glm::vec3 frame(glm::vec2 axes, LookTurn look = {}) {
    glm::vec3 way(0.0f);
    if (glm::length(axes) > 0.0f) {
      const float yaw = heading.headingFor(axes, rig.yaw(), rig.playerTurn());
      const glm::vec3 forward = hd::headingVector(yaw);
      const glm::vec3 right(forward.z, 0.0f, -forward.x);
      way = glm::normalize(right * axes.x + forward * axes.y);
      const float turn = hd::wrapDegrees(hd::headingOf(way) - facing);
      facing = hd::wrapDegrees(facing + std::clamp(turn, -540.0f * kFrame, 540.0f * kFrame));
      at += way * (2.0f * kFrame);
    } else {
      heading.headingFor(axes, rig.yaw(), rig.playerTurn());
    }
    OrbitRig::Step step;
    step.targetPosition = at;
    step.targetForward = hd::headingVector(facing);
    step.look = look;
    step.seconds = kFrame;
    rig.step(place, AutoFollow{}, step, {});
    return way;
  }
};

TEST(OrbitRig, HoldingAKeyWalksASteadyLineAndTheCameraNeverFlips) {
  const struct {
    glm::vec2 axes;
    float facing;  // the character's facing at the start, relative to the camera's heading
    float mostSwing;  // how far the camera may swing round in the walk, degrees
    const char* why;
  } cases[] = {
      {{0, -1}, 0, 0.5f, "back (toward the camera) from facing away"},
      {{0, -1}, 90, 0.5f, "back from facing across"},
      {{0, -1}, 180, 0.5f, "back while already facing the camera"},
      {{0, -1}, -179, 0.5f, "back, facing the camera a hair off square"},
      {{-1, -1}, 0, 0.5f, "back and left"},
      {{1, -1}, 30, 0.5f, "back and right"},
      {{0, 1}, 180, 1.0f, "forward from facing the camera: turns round, the camera stays"},
      {{1, 0}, 0, 90.0f, "right: the camera swings round behind, slowly"},
      {{-1, 0}, 180, 90.0f, "left"},
  };
  for (const auto& c : cases) {
    Walk walk(c.facing);
    const float startYaw = walk.rig.yaw();
    glm::vec3 firstWay(0.0f);
    float lastYaw = startYaw;
    for (int f = 0; f < 4 * 60; ++f) {
      const glm::vec3 way = walk.frame(c.axes);
      if (f == 0) firstWay = way;
      EXPECT_LT(glm::length(way - firstWay), 1e-4f) << c.why << ": the way walked bends at frame " << f;
      const float yaw = walk.rig.yaw();
      EXPECT_LT(std::abs(hd::wrapDegrees(yaw - lastYaw)), 2.0f) << c.why << ": the camera jumps at frame " << f;
      EXPECT_LE(std::abs(hd::wrapDegrees(yaw - startYaw)), c.mostSwing) << c.why << " at frame " << f;
      lastYaw = yaw;
      if (::testing::Test::HasFailure()) break;
    }
  }
}

TEST(OrbitRig, TheMouseTurnsTheCameraAndSteersTheWalkAndTheSwingWaitsForIt) {
  Walk walk(0.0f);
  walk.frame({0, 1}, {10.0f, 0.0f});
  EXPECT_NEAR(walk.rig.yaw(), 10.0f, 1e-4f) << "turned right by the mouse";
  const glm::vec3 way = walk.frame({0, 1});
  EXPECT_NEAR(hd::headingOf(way), 10.0f, 1e-3f) << "a held key follows the player's turn";
  // Across: the camera is left where the player put it for a while, then swings behind.
  Walk across(0.0f);
  across.frame({1, 0}, {-20.0f, 0.0f});
  for (int f = 0; f < 60; ++f) across.frame({1, 0});
  EXPECT_NEAR(across.rig.yaw(), -20.0f, 1e-4f) << "no swing within a second of the player's turn";
  for (int f = 0; f < 3 * 60; ++f) across.frame({1, 0});
  EXPECT_GT(across.rig.yaw(), -15.0f) << "then it swings round after the walk";
  EXPECT_NEAR(hd::headingOf(across.frame({1, 0})), 70.0f, 1e-3f) << "while the held key keeps its line";

  // Pitch stays within its bounds however far the mouse goes.
  walk.frame({0, 0}, {0.0f, 500.0f});
  EXPECT_EQ(walk.rig.pitch(), hd::kHighestPitch);
  walk.frame({0, 0}, {0.0f, -500.0f});
  EXPECT_EQ(walk.rig.pitch(), hd::kLowestPitch);
  const OrbitRig::Pose low = walk.rig.pose();
  EXPECT_GT(low.position.y, 0.0f) << "looking up from low down, the camera stays over the floor's level";
}

TEST(OrbitRig, RestsBehindItsTargetComesInFrontOfAWallAndStartsOverAfterAJump) {
  // A wall across z = -2 (the sweep's sphere of kCameraRadius stops short of it).
  const hd::SweepFn wall = [](const glm::vec3& from, const glm::vec3& dir, float length) -> std::optional<float> {
    if (dir.z >= 0.0f) return std::nullopt;
    const float t = (from.z - (-2.0f + hd::kCameraRadius)) / -dir.z;
    return t <= length ? std::optional<float>(std::max(t, 0.0f)) : std::nullopt;
  };
  OrbitRig rig;
  const FollowPlace place;  // 4 behind, 2 up, looking 1.5 up
  OrbitRig::Step step;
  step.seconds = kFrame;
  OrbitRig::Pose pose = rig.step(place, AutoFollow{}, step, {});
  EXPECT_LT(glm::length(pose.position - glm::vec3(0, 2, -4)), 1e-4f) << "at rest: behind and above";
  EXPECT_LT(glm::length(pose.lookAt - glm::vec3(0, 1.5f, 0)), 1e-4f);
  pose = rig.step(place, AutoFollow{}, step, wall);
  EXPECT_GT(pose.position.z, -2.0f + hd::kCameraRadius - 1e-3f) << "in front of the wall in the same frame";
  step.seconds = 0.0f;
  step.targetPosition = {0, 0, 9};
  EXPECT_EQ(rig.step(place, AutoFollow{}, step, {}).position, pose.position) << "paused: no movement";
  step.seconds = kFrame;
  step.targetPosition = {20, 0, 0};
  step.targetForward = {1, 0, 0};
  pose = rig.step(place, AutoFollow{}, step, {});
  EXPECT_LT(glm::length(pose.position - glm::vec3(16, 2, 0)), 1e-4f) << "put at a spawn point: straight behind it";
}

TEST(OrbitRig, TheLookInputIsTheMousesTurnsAndTheSticksRates) {
  const hd::LookAxes look{3.0f, -2.0f, 1.0f, -0.5f};
  const LookTurn turn = hd::lookTurnOf(look, 0.1f);
  EXPECT_NEAR(turn.yaw, 3.0f + hd::kStickYawSpeed * 0.1f, 1e-4f);
  EXPECT_NEAR(turn.pitch, -2.0f - 0.5f * hd::kStickPitchSpeed * 0.1f, 1e-4f);
  EXPECT_EQ(hd::lookTurnOf({0, 0, 1, 1}, std::nanf("")).yaw, 0.0f) << "no time to turn at a rate over";
}

}  // namespace
