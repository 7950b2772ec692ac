// Where the HUD's markers go on the screen, without OpenGL: each enabled HudMarker on an active object
// over its object, projected through the HUD navigation's player camera (or the seen camera), held
// inside the screen's edge with an arrow toward the object when it is off the screen or behind the
// camera, with its distance from the player under it. (The world's sprites are drawn in the 3D image:
// world_sprite_layout.h.)
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/color.h"

namespace hd {

class Camera;
class Engine;

/// Sizes on the reference screen (ui_layout.h), scaled with the rest of the UI.
constexpr float kHudMarkerIconSize = 56.0f;
constexpr float kHudMarkerFontSize = 22.0f;

/// Where a marker goes: `center` in pixels from the bottom left; when `pinned` (off the screen or behind
/// the camera) it is held at the screen's edge and `arrow` is the unit direction from it toward the
/// object, otherwise `arrow` is zero.
struct MarkerPlacement {
  glm::vec2 center{0.0f};
  bool pinned = false;
  glm::vec2 arrow{0.0f};
};

struct HudMarkerDraw {
  MarkerPlacement placement;
  /// The icon's diameter in pixels.
  float size = 0.0f;
  /// The marker's sprite name and tint.
  std::string icon;
  Color color;
  /// "12 m" under the icon; empty when the marker does not show it or there is no player to measure from.
  std::string distance;
  float fontSize = 0.0f;
};

/// What is drawn over the 3D image with the UI.
struct HudOverlay {
  std::vector<HudMarkerDraw> markers;
};

/// The view and projection a camera draws with on a screen of `aspect` (width / height), as the 3D
/// image uses them: looking along the object's +z, clip distances and field of view held sane.
glm::mat4 cameraViewProjection(const Camera& camera, float aspect);

/// Places a marker for `world` seen through `viewProjection` on a `width` × `height` pixel screen. A point
/// in front of the camera at least `inset` pixels inside every edge is marked where it is; any other
/// point is pinned on the border `inset` pixels in, along the line from the screen's centre toward it
/// (straight down for a point right behind the camera).
MarkerPlacement placeMarker(const glm::mat4& viewProjection, const glm::vec3& world, float width, float height,
                            float inset);

/// A distance in whole metres: "12 m" (rounded to the nearest; "0 m" below half a metre).
std::string distanceText(float metres);

/// The overlay of `engine` on a `width` × `height` pixel screen whose UI units are `scale` pixels. Empty
/// when no camera is on.
HudOverlay layOutHud(const Engine& engine, float width, float height, float scale);

}  // namespace hd
