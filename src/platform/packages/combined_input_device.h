// Several input devices read as one, for VirtualInput's single device: the keyboard and the gamepads
// of a window. Presses are every device's, in device order; each axis is the value of greatest
// magnitude among the devices, so a device at rest never dilutes or adds to another's input; the look
// turns (a mouse's movement) add up.
#pragma once

#include <memory>
#include <vector>

#include "platform/packages/input_device.h"

namespace hd {

/// Of two axis values, the one farther from 0; `a` on a tie (and when `b` is not a number).
float strongerAxis(float a, float b);
/// Sets each of `into`'s axes to the stronger of its own and `from`'s, and adds `from`'s look turns.
void keepStrongerAxes(InputSample& into, const InputSample& from);

class CombinedInputDevice final : public InputDevice {
 public:
  /// Adds `device` after those already added (its presses come after theirs); null is ignored.
  void add(std::unique_ptr<InputDevice> device);

  void sample(InputSample& sample) override;

 private:
  std::vector<std::unique_ptr<InputDevice>> devices_;
};

}  // namespace hd
