// The unit meshes' triangles are wound counter-clockwise seen from outside: the renderer leaves out
// the faces turned away from the camera by their winding.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "render/gl/unit_meshes.h"

namespace {

TEST(UnitMeshes, EveryTriangleIsWoundCounterClockwiseSeenFromOutside) {
  for (hd::UnitMesh kind : {hd::UnitMesh::Box, hd::UnitMesh::Sphere, hd::UnitMesh::Cylinder, hd::UnitMesh::Plane,
                            hd::UnitMesh::CoarseSphere, hd::UnitMesh::CoarseCylinder}) {
    const hd::MeshData m = hd::buildUnitMesh(kind);
    int degenerate = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const hd::MeshVertex& a = m.vertices[m.indices[i]];
      const glm::vec3 face = glm::cross(m.vertices[m.indices[i + 1]].position - a.position,
                                        m.vertices[m.indices[i + 2]].position - a.position);
      if (glm::length(face) < 1e-7f) {
        ++degenerate;  // a sphere's pole
        continue;
      }
      const glm::vec3 normal = m.vertices[m.indices[i]].normal + m.vertices[m.indices[i + 1]].normal +
                               m.vertices[m.indices[i + 2]].normal;
      ASSERT_GT(glm::dot(face, normal), 0.0f) << "mesh " << static_cast<int>(kind) << ", triangle " << i / 3;
    }
    EXPECT_LE(degenerate, 2 * 32) << "only the sphere's poles";
  }
}

}  // namespace
