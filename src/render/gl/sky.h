// The sky's colours for where the sun stands: a blue day sky, an orange horizon under a darkening
// zenith while the sun is low, a night blue once it has set. The renderer paints the sky from them
// (a gradient from the horizon up, the sun's disc and a glow around it), fades distant shapes into
// the horizon's colour and takes the ambient light from them. No OpenGL.
#pragma once

#include <glm/vec3.hpp>

namespace hd {

struct SkyLook {
  // Linear colours.
  glm::vec3 zenith{0.0f};
  glm::vec3 horizon{0.0f};
  /// The sun's disc and, weaker, the glow around it.
  glm::vec3 sun{0.0f};
  /// How high the sun stands: the sine of its elevation (-1 to 1).
  float elevation = 0.0f;
};

/// The sky under a sun whose light travels along `lightDirection` (unit length) with `lightColor`
/// (linear, intensity included).
SkyLook skyFor(glm::vec3 lightDirection, glm::vec3 lightColor);

}  // namespace hd
