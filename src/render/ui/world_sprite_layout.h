// Where the world's sprites go, without OpenGL: each enabled WorldSprite on an active object as a
// square in the world that the 3D pass draws with depth (so what stands in front of it hides it).
// A sprite without text faces the camera, as large as a 1-unit sprite (times its object's scale)
// looks from there, but never more than `kWorldSpriteMaxSize` reference units across on the screen
// (a goal's blinker seen from close up stays a blinker). A sprite with text is a label painted on its
// object: in the object's x-y plane, letters one unit (times its scale) tall along its +x, read from
// its -z side; from behind it is not drawn.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/color.h"

namespace hd {

class Engine;

/// The largest a camera-facing world sprite is drawn, in reference units (ui_layout.h) across.
constexpr float kWorldSpriteMaxSize = 96.0f;

struct WorldSpriteDraw {
  /// The square's centre in the world, and its half-axes: from the centre to its right edge and to its
  /// top edge, in world units.
  glm::vec3 center{0.0f};
  glm::vec3 right{0.5f, 0.0f, 0.0f};
  glm::vec3 up{0.0f, 0.5f, 0.0f};
  /// How many pixels tall the square is at its centre (small labels are left out when drawn).
  float pixels = 0.0f;
  std::string sprite;
  Color color;
  /// A label drawn centred, as tall as the square (none when empty).
  std::string text;
};

/// The world sprites of `engine` seen with `view` and `projection` (the 3D image's) on a `width` ×
/// `height` pixel screen whose UI units are `scale` pixels: those in front of the camera that may
/// show on the screen.
std::vector<WorldSpriteDraw> layOutWorldSprites(const Engine& engine, const glm::mat4& view, const glm::mat4& projection,
                                                float width, float height, float scale);

}  // namespace hd
