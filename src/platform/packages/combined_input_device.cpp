/*
 * Folds the devices one after another into the caller's sample, which is not cleared first, so
 * values already in it compete with theirs.
 */
#include "platform/packages/combined_input_device.h"

#include <cmath>

namespace hd {

// Compares magnitudes but returns the signed value: -0.8 against 0.5 gives -0.8.
float strongerAxis(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

void keepStrongerAxes(InputSample& into, const InputSample& from) {
  into.movement.horizontal = strongerAxis(into.movement.horizontal, from.movement.horizontal);
  into.movement.vertical = strongerAxis(into.movement.vertical, from.movement.vertical);
  into.drive.throttle = strongerAxis(into.drive.throttle, from.drive.throttle);
  into.drive.steering = strongerAxis(into.drive.steering, from.drive.steering);
  into.look.yawRate = strongerAxis(into.look.yawRate, from.look.yawRate);
  into.look.pitchRate = strongerAxis(into.look.pitchRate, from.look.pitchRate);
  // Turns are summed, so a single NaN or infinity would spoil the whole total; such a turn is left
  // out.
  if (std::isfinite(from.look.yaw)) into.look.yaw += from.look.yaw;
  if (std::isfinite(from.look.pitch)) into.look.pitch += from.look.pitch;
}

void CombinedInputDevice::add(std::unique_ptr<InputDevice> device) {
  if (device) devices_.push_back(std::move(device));
}

void CombinedInputDevice::sample(InputSample& sample) {
  for (auto& device : devices_) {
    // A fresh sample per device keeps one device's writes from overwriting another's.
    InputSample one;
    device->sample(one);
    for (std::string& name : one.pressed) sample.pressed.push_back(std::move(name));
    keepStrongerAxes(sample, one);
  }
}

}  // namespace hd
