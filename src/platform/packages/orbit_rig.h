// The follow cameras' rig, without an engine: a camera that orbits a point over its target at a yaw
// and pitch of its own. The player turns it (look input); it follows the target's position smoothly,
// swings back behind the target's facing only while the player leaves it alone (never while the target
// walks toward it), and comes in front of whatever a sphere swept from the look point to the camera
// meets. ThirdPersonCamera and CarCamera drive one each.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>

namespace hd {

/// Where a follow camera rests relative to its target, and how fast it gets there.
struct FollowPlace {
  /// Horizontal distance behind the target, world units.
  float distance = 4.0f;
  /// Height of the camera above the target's origin, world units.
  float height = 2.0f;
  /// Height above the target's origin of the point the camera looks at, world units.
  float lookHeight = 1.5f;
  /// Rate at which the look point closes the gap to the target, per second: after t seconds a share
  /// exp(-smoothing·t) of the gap is left. 0 or less keeps it exactly on the target.
  float smoothing = 6.0f;
};

/// How the rig swings back behind its target on its own.
struct AutoFollow {
  /// Rate of the swing, per second (a share exp(-rate·t) of the angle is left after t seconds).
  float rate = 1.2f;
  /// Seconds after the player last turned the camera before it swings on its own.
  float afterLook = 1.5f;
  /// A walker: the rig swings behind the way the target moves, only while it moves, and the more
  /// slowly the more that way points toward the camera, not at all from a little past square on
  /// (walking toward the camera). False (a car): behind the target's facing, at the full rate, moving
  /// or not.
  bool behindTheWay = true;
};

/// What the player turns the camera by in one frame, degrees: yaw + to the right, pitch + down (the
/// camera rises over its target).
struct LookTurn {
  float yaw = 0.0f;
  float pitch = 0.0f;
};

/// The free length of a sphere swept from `from` along the unit `direction` for `length`: where the
/// sphere first touches something, or nothing when the way is clear.
using SweepFn = std::function<std::optional<float>(const glm::vec3& from, const glm::vec3& direction, float length)>;

/// Bounds of the rig's pitch, degrees.
inline constexpr float kLowestPitch = -10.0f;
inline constexpr float kHighestPitch = 70.0f;
/// The nearest the camera comes to its look point when pulled in, world units.
inline constexpr float kNearestReach = 0.3f;
/// Rate at which a pulled-in camera eases back out once the way is clear, per second.
inline constexpr float kEaseOutRate = 4.0f;
/// Radius of the sphere swept from the look point to the camera: the camera keeps that far from walls,
/// so its near plane never cuts into them.
inline constexpr float kCameraRadius = 0.25f;
/// A stick pushed all the way turns the camera this fast, degrees per second.
inline constexpr float kStickYawSpeed = 150.0f;
inline constexpr float kStickPitchSpeed = 90.0f;
/// A target that moves farther than this in one frame was put somewhere (a spawn point): the rig takes
/// its place behind it again at once.
inline constexpr float kJumpDistance = 3.0f;

/// `angle` in degrees brought to -180..180.
float wrapDegrees(float angle);
/// The compass heading (degrees, 0 along +z, 90 along +x) of `v`'s horizontal part; `fallback` when
/// it points straight up or down.
float headingOf(const glm::vec3& v, float fallback = 0.0f);
/// The unit horizontal vector of heading `yaw` degrees.
glm::vec3 headingVector(float yaw);

/// The camera's new distance from its look point: `wanted` when the way is clear, else the free length
/// `hit` (at least kNearestReach). A shorter limit than `previous` takes effect at once (a wall never
/// shows from behind); a longer one is eased toward over `seconds`.
float pulledInReach(float wanted, std::optional<float> hit, float previous, float seconds);

/// The yaw a rig at `yaw` swings to over `seconds` toward `targetYaw` (the way the target moves, or its
/// facing: see AutoFollow) by `follow`'s rules; `moving` whether the target moved, `sinceLook` seconds
/// since the player last turned the rig.
float autoFollowYaw(float yaw, float targetYaw, bool moving, float sinceLook, float seconds, const AutoFollow& follow);

struct LookAxes;
/// The turn `look` asks for over `seconds`: its mouse turns plus its stick rates at the stick speeds.
LookTurn lookTurnOf(const LookAxes& look, float seconds);

class OrbitRig {
 public:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 lookAt{0.0f};
  };
  struct Step {
    glm::vec3 targetPosition{0.0f};
    glm::vec3 targetForward{0.0f, 0.0f, 1.0f};
    LookTurn look;
    float seconds = 0.0f;
  };

  /// The next step puts the camera straight in its resting place behind the target.
  void reset() { placed_ = false; }
  bool placed() const { return placed_; }
  /// How many times the rig has been put straight in its resting place (placed anew, or after a jump).
  int placements() const { return placements_; }

  /// Moves the rig by one frame; with no game time (and placed) it stays as it was, whatever the
  /// target did (a jump is seen at the next frame with time). `sweep` may be
  /// empty (nothing to run into).
  Pose step(const FollowPlace& place, const AutoFollow& follow, const Step& in, const SweepFn& sweep);

  /// The rig's heading (degrees): the camera looks along it.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  /// The camera's distance from its look point now.
  float reach() const { return reach_; }
  /// Degrees of yaw the player has turned the rig by in all, so far: a mover can add the turns made
  /// since some moment to a heading it took then.
  double playerTurn() const { return playerTurn_; }
  const Pose& pose() const { return pose_; }

 private:
  bool placed_ = false;
  int placements_ = 0;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float reach_ = 0.0f;
  float sinceLook_ = 1e9f;
  double playerTurn_ = 0.0;
  glm::vec3 pivot_{0.0f};
  glm::vec3 lastTarget_{0.0f};
  Pose pose_;
};

}  // namespace hd
