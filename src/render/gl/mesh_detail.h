// How much of a shape a pass draws, by its size and distance: spheres and cylinders far from the camera
// (and in the shadow maps) take the coarse mesh of their kind, and what would cover about a pixel of the
// screen or a texel or two of a shadow map is left out. A software renderer sets up every triangle on
// one thread, and the figures alone are hundreds of parts. No OpenGL.
#pragma once

#include "render/gl/frame_scene.h"

namespace hd {

/// A sphere or cylinder whose largest side is under this share of its distance from the camera is drawn
/// with the coarse mesh of its kind (a seventh of the triangles for a sphere, three eighths for a cylinder).
inline constexpr float kCoarseMeshShare = 0.12f;
/// Shapes whose largest side is under this many texels of a shadow map cast no shadow in it, and under
/// this many pixels on the screen are not drawn.
inline constexpr float kSmallestShadowTexels = 2.0f;
inline constexpr float kSmallestPixels = 1.0f;

/// The mesh `mesh` is drawn with in the camera's pass or a shadow map's, for a shape whose largest side
/// is `side` at `distance` from the camera.
UnitMesh meshForDetail(UnitMesh mesh, bool cameraPass, float side, float distance);

/// Whether a pass leaves out a shape whose largest side is `side` at `distance` from the camera: a
/// pass draws what is at least `smallestSide` plus `smallestShare` of its distance across.
inline bool tooSmallToDraw(float side, float distance, float smallestSide, float smallestShare) {
  return side < smallestSide + smallestShare * distance;
}

}  // namespace hd
