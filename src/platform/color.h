// A linear RGBA colour with channels in 0-1, as UI images, sprites and fades use it.
#pragma once

namespace hd {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

}  // namespace hd
