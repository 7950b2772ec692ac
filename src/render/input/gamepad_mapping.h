// What one gamepad's sticks, triggers and d-pad mean for the virtual input, without SDL: the left
// stick (through a radial dead zone) and the d-pad are the movement axes and the steering, the right
// trigger minus the left one the throttle (so the left brakes, then reverses), the right stick (through
// the same dead zone) turns the camera.
#pragma once

#include <glm/vec2.hpp>

#include "platform/packages/input_device.h"

namespace hd {

/// Left-stick deflection (of full travel) below which the stick counts as centred: worn sticks rest
/// up to about a fifth of the way out.
constexpr float kStickDeadZone = 0.24f;
/// Trigger travel below which a trigger counts as released.
constexpr float kTriggerDeadZone = 0.1f;

/// One gamepad as read at a sample. Stick axes -1..1 with y + down, as controllers report them;
/// triggers 0..1.
struct GamepadState {
  glm::vec2 leftStick{0.0f};
  glm::vec2 rightStick{0.0f};
  float leftTrigger = 0.0f;
  float rightTrigger = 0.0f;
  bool dpadUp = false, dpadDown = false, dpadLeft = false, dpadRight = false;
};

/// The stick's deflection with a radial dead zone of `deadZone`: 0 inside it; outside, the same
/// direction with the length rescaled from deadZone..1 to 0..1 (so it rises from 0 at the dead zone's
/// edge), at most 1.
glm::vec2 applyRadialDeadZone(glm::vec2 stick, float deadZone);

/// A trigger's pull with a dead zone: 0 up to `deadZone`, then rising linearly to 1 at full pull.
float applyTriggerDeadZone(float pull, float deadZone);

/// The movement, drive and look axes `pad` holds (presses are not part of a state). The d-pad counts as the
/// stick pushed fully that way; on each axis the stronger of the two wins.
InputSample gamepadAxes(const GamepadState& pad);

}  // namespace hd
