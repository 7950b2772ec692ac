// The mouse as the camera's look input: while the window holds the pointer captured, its movement
// turns the follow camera (right: the camera turns right; up: it looks up), kDegreesPerPixel degrees
// per pixel. The window feeds it motion events; VirtualInput samples it.
#pragma once

#include "platform/packages/input_device.h"

namespace hd {

class MouseLookDevice final : public InputDevice {
 public:
  static constexpr float kDegreesPerPixel = 0.15f;

  /// The pointer moved by (`dx`, `dy`) pixels (y down), while captured.
  void moved(int dx, int dy);
  /// Forgets the movement not yet sampled (the pointer was let go).
  void clear() { dx_ = dy_ = 0; }

  void sample(InputSample& sample) override;

 private:
  long dx_ = 0, dy_ = 0;
};

}  // namespace hd
