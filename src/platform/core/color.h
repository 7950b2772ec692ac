// An RGBA colour with float channels in 0-1, as UI graphics, sprites and lights hold it.
#pragma once

#include <algorithm>

namespace hd {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;
  bool operator==(const Color&) const = default;
};

/// a + (b - a)·t per channel, alpha included; t is clamped to 0-1.
inline Color lerp(const Color& a, const Color& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace hd
