// The geometry of the unit meshes shapes are drawn with (frame_scene.h), built on the CPU: positions
// and outward normals, indexed triangles wound counter-clockwise seen from outside (the cross product
// of their first two edges points out), so the renderer can leave out the faces turned away.
#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "render/gl/frame_scene.h"

namespace hd {

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

MeshData buildUnitMesh(UnitMesh mesh);

/// The sky's dome: unit directions on rings from a little below the horizon up to the zenith, coarse
/// (the sky's colours change slowly), so that the sky costs few triangles; normals are the directions.
MeshData buildSkyDome();

}  // namespace hd
