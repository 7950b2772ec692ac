#include "render/gl/view_culling.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace hd {

ViewVolume::ViewVolume(const glm::mat4& viewProjection) {
  // Each side of the clip cube is a sum or difference of the matrix's rows: -w <= x becomes
  // (row 3 + row 0) · p >= 0, and so on.
  const glm::mat4 rows = glm::transpose(viewProjection);
  for (int axis = 0; axis < 3; ++axis) {
    planes_[static_cast<size_t>(2 * axis)] = rows[3] + rows[axis];
    planes_[static_cast<size_t>(2 * axis + 1)] = rows[3] - rows[axis];
  }
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool ViewVolume::mayContain(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  return true;
}

bool ViewVolume::mayContainUnitMesh(const glm::mat4& model) const {
  // Every point of the mesh is the centre plus at most half of each column.
  const float radius = 0.5f * (glm::length(glm::vec3(model[0])) + glm::length(glm::vec3(model[1])) +
                               glm::length(glm::vec3(model[2])));
  return mayContain(glm::vec3(model[3]), radius);
}

}  // namespace hd
