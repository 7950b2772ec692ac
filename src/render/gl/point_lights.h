// The point lights a view is lit by: of every lamp in the scene, the few whose reach the view may
// show, nearest first, so each drawn pixel adds up a handful of lights at most (forward lighting).
// No OpenGL.
#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace hd {

/// The most point lights one view is lit by.
inline constexpr size_t kMaxPointLights = 4;

struct PointLightDraw {
  glm::vec3 position{0.0f};
  /// Linear colour times intensity.
  glm::vec3 color{1.0f};
  /// Where its light ends (world units); it falls off smoothly to nothing there.
  float range = 10.0f;
};

/// Of `lights`, at most `most` whose sphere of reach `viewProjection`'s volume may show, ordered by how
/// far the camera at `cameraPosition` is from that sphere (0 inside it), then by brightness, then as
/// given. Lights of no reach or no colour are left out.
std::vector<PointLightDraw> selectPointLights(const std::vector<PointLightDraw>& lights, const glm::mat4& viewProjection,
                                              glm::vec3 cameraPosition, size_t most = kMaxPointLights);

/// Which of `lights` lights a shape within `radius` of `centre` most: the one that gives the nearest
/// point of that sphere the most light (pointLightFalloff times its brightest channel), the first of
/// equals; -1 when none reaches it. Each shape is lit by that one lamp (per pixel), which keeps a
/// software renderer's cost per pixel that of one light, and keeps a room's lamp from lighting the
/// room behind its wall as much as its own.
int strongestLightOn(const std::vector<PointLightDraw>& lights, glm::vec3 centre, float radius);

/// How much of a point light reaches `distance` from it: 1 at the light, falling smoothly to 0 at
/// `range` ((1 - (d / range)^2)^2, what the shader computes).
float pointLightFalloff(float distance, float range);

}  // namespace hd
