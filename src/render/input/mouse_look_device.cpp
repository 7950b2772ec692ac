#include "render/input/mouse_look_device.h"

namespace hd {

void MouseLookDevice::moved(int dx, int dy) {
  dx_ += dx;
  dy_ += dy;
}

void MouseLookDevice::sample(InputSample& sample) {
  // Moving the mouse up looks up: the camera sinks toward its target's feet (pitch -).
  sample.look.yaw = static_cast<float>(dx_) * kDegreesPerPixel;
  sample.look.pitch = static_cast<float>(dy_) * kDegreesPerPixel;
  clear();
}

}  // namespace hd
