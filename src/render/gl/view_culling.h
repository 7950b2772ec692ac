// Which shapes a view can show: the six planes of a view-projection's clip volume, and a test of a
// unit mesh's bounding sphere against them, so that the renderer hands each pass only what it can see.
// No OpenGL.
#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hd {

class ViewVolume {
 public:
  /// The volume `viewProjection` maps into OpenGL's clip cube (-w..w on each axis).
  explicit ViewVolume(const glm::mat4& viewProjection);
  /// Whether any of the sphere may be inside (true for some spheres just outside a corner).
  bool mayContain(glm::vec3 centre, float radius) const;
  /// Whether any of a unit mesh (frame_scene.h: at most 0.5 from its centre along each axis) drawn with
  /// `model` may be inside.
  bool mayContainUnitMesh(const glm::mat4& model) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside where dot(xyz, p) + w >= 0, xyz of unit length
};

}  // namespace hd
