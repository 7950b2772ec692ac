/*
 * Stateless arithmetic from one pad's reading to the axes of an InputSample. Dead zones are
 * applied first and the d-pad is merged in afterwards, so a stick at rest adds nothing to a d-pad
 * press.
 */
#include "render/input/gamepad_mapping.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/packages/combined_input_device.h"

namespace hd {

glm::vec2 applyRadialDeadZone(glm::vec2 stick, float deadZone) {
  if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) return glm::vec2(0.0f);
  const float length = glm::length(stick);
  if (length <= deadZone || length == 0.0f) return glm::vec2(0.0f);
  // With a dead zone of 0.24, a length of 0.62 gives 0.38 / 0.76 = 0.5; a corner push longer than
  // 1 is capped at 1.
  const float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
  return stick * (scaled / length);
}

float applyTriggerDeadZone(float pull, float deadZone) {
  // Written as a negated comparison so that a NaN pull also reads as released.
  if (!(pull > deadZone)) return 0.0f;
  return std::min((pull - deadZone) / (1.0f - deadZone), 1.0f);
}

InputSample gamepadAxes(const GamepadState& pad) {
  const glm::vec2 stick = applyRadialDeadZone(pad.leftStick, kStickDeadZone);
  const float dpadAcross = (pad.dpadRight ? 1.0f : 0.0f) - (pad.dpadLeft ? 1.0f : 0.0f);
  const float dpadAhead = (pad.dpadUp ? 1.0f : 0.0f) - (pad.dpadDown ? 1.0f : 0.0f);
  const float across = strongerAxis(stick.x, dpadAcross);
  // Stick y grows downward while ahead is positive, hence the minus.
  const float ahead = strongerAxis(-stick.y, dpadAhead);
  InputSample sample;
  sample.movement = {across, ahead};
  sample.drive = {applyTriggerDeadZone(pad.rightTrigger, kTriggerDeadZone) -
                      applyTriggerDeadZone(pad.leftTrigger, kTriggerDeadZone),
                  across};
  // Stick down (y +) looks down: the camera rises over its target.
  const glm::vec2 look = applyRadialDeadZone(pad.rightStick, kStickDeadZone);
  sample.look.yawRate = look.x;
  sample.look.pitchRate = look.y;
  return sample;
}

}  // namespace hd
