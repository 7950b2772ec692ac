/*
 * The two scalar curves undo each other up to rounding, and the Color overloads apply them channel
 * by channel.
 */
#include "render/gl/srgb.h"

#include <algorithm>
#include <cmath>

namespace hd {

float linearFromSrgb(float encoded) {
  const float c = std::clamp(encoded, 0.0f, 1.0f);
  // Both pieces meet at the threshold: 0.04045 / 12.92 is about 0.00313, where the inverse below
  // changes pieces.
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float srgbFromLinear(float linear) {
  const float c = std::clamp(linear, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

Color linearFromSrgb(const Color& encoded) {
  return {linearFromSrgb(encoded.r), linearFromSrgb(encoded.g), linearFromSrgb(encoded.b), encoded.a};
}

Color srgbFromLinear(const Color& linear) {
  return {srgbFromLinear(linear.r), srgbFromLinear(linear.g), srgbFromLinear(linear.b), linear.a};
}

}  // namespace hd
