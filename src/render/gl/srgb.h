// Conversions between the sRGB colours content is written in and the linear light the renderer adds
// up: colours are made linear before they are lit, and the lit result is encoded back to sRGB for the
// screen (in the shaders, with the same curve). No OpenGL.
#pragma once

#include "platform/core/color.h"

namespace hd {

/// The light an sRGB channel value (0-1) stands for, 0-1 (the piecewise sRGB curve, exact).
float linearFromSrgb(float encoded);
/// The sRGB channel value (0-1) that shows `linear` light; values outside 0-1 are clamped first.
float srgbFromLinear(float linear);
/// Both for the three colour channels; alpha is kept as it is.
Color linearFromSrgb(const Color& encoded);
Color srgbFromLinear(const Color& linear);

}  // namespace hd
