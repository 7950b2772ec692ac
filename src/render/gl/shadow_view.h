// Where one of the sun's shadow maps looks from: an orthographic view along the light that holds a
// slice of the camera's view (between two distances along it), with room towards the sun for what
// casts into it.
// The box is as wide as that part's bounding sphere, so it keeps its size as the camera turns, and
// moves in whole texels of the map, so the shadows' edges stand still as the camera moves. No OpenGL.
#pragma once

#include <glm/mat4x4.hpp>

#include "render/gl/frame_scene.h"

namespace hd {

struct ShadowView {
  /// World to the light's clip space (-1..1 on each axis inside the box).
  glm::mat4 viewProjection{1.0f};
  /// The width of one texel of the map on the ground, world units.
  float texelSize = 0.0f;
  /// How far from the camera the slice reaches (the camera's far clip when that is nearer).
  float distance = 0.0f;
};

/// How much further towards the sun than the view's sphere the box reaches, world units: walls, trees
/// and roofs there still cast into the view.
inline constexpr float kShadowCasterReach = 40.0f;

/// The shadow view for `scene`'s camera and sun, holding the view from `from` to `to` along it (each
/// kept within the clip distances), on a map of `mapSize` texels a side.
ShadowView fitShadowView(const FrameScene& scene, float from, float to, int mapSize);

}  // namespace hd
