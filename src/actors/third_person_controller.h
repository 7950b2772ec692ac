// The simple third-person walker: turns, walks and runs its character from the two axes of the
// ThirdPeronInput on the same object by moving the transform directly, every physics step, and writes
// the pace to the animation parameter "Speed" (0 standing, 0.5 walking, 1 running). Its ground probe
// (CheckGroundHeight) keeps the character on the ground layer and stops it in front of obstacles.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {
class Animator;
}

namespace game {

class ThirdPeronInput;

class ThirdPersonController : public hd::Component {
 public:
  /// The animation controller of the same object, taken before the first frame.
  hd::Ref<hd::Animator> PlayerAnimator;
  /// Walking speed at full axis, units per second.
  float walkSpeed = 5.0f;
  /// Running speed at full axis, units per second.
  float runSpeed = 7.0f;
  /// Turning rate at full axis, degrees per second.
  float turnSpeed = 5.0f;
  /// Height of the character's origin above the ground it stands on, units.
  float OriginHeight = 0.5f;
  /// Layers probed for ground and for obstacles (bit n for layer n; -1 for all).
  int groundLayer = 0;
  /// Runs CheckGroundHeight at every physics step, before moving.
  bool checkGround = false;

  /// Takes the input and the animator of its object and saves the configured speeds.
  void onStart() override;
  /// One step: turns (with forward input and the turn axis at 0.55 or beyond), then walks (forward
  /// axis up to 0.5) or runs (above 0.5), or stands.
  void onPhysicsStep() override;

  /// Turns about its own up axis by turnSpeed x HorizontalInput x step degrees, then walks.
  void TurnPlayer();
  /// "Speed" 0.5 and forward by walkSpeed x VerticalInput x step.
  void Walk();
  /// "Speed" 1 and forward by runSpeed x VerticalInput x step.
  void Run();
  /// One probe: down for the ground (lowering a character above it), ahead for obstacles (nearer
  /// than 10 units: both speeds 0; nothing within 30 units: the saved speeds back).
  void CheckGroundHeight();

  /// For tests: the ground level found by the last probe.
  float groundHeight() const { return GroundHeight; }

  /// How far the probes look, units.
  static constexpr float kProbeLength = 30.0f;
  /// An obstacle nearer than this stops the walker, units.
  static constexpr float kStopDistance = 10.0f;

 private:
  void move(float speed);

  hd::Ref<ThirdPeronInput> _input;
  float GroundHeight = 0.0f;
  float tempwalkSpeed = 0.0f;
  float tempRunSpeed = 0.0f;
};

}  // namespace game
