/*
 * Computes vertices and indices anew on each call. Boxes and planes are flat quads with vertices
 * of their own, which keeps the edges sharp; spheres, cylinder sides and the sky dome are rows of
 * shared vertices joined by two triangles per cell. The shapes stay within 0.5 of their centre on
 * each axis, while the dome has radius 1.
 */
#include "render/gl/unit_meshes.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace hd {
namespace {

constexpr int kAround = 32;  // segments around spheres and cylinders
constexpr int kRings = 16;   // segments from pole to pole of a sphere
constexpr int kCoarseAround = 12, kCoarseRings = 6;  // the coarse meshes

// A flat quad with corners c0..c3 counter-clockwise seen from the side `normal` points to.
void addQuad(MeshData& m, glm::vec3 c0, glm::vec3 c1, glm::vec3 c2, glm::vec3 c3, glm::vec3 normal) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  for (glm::vec3 c : {c0, c1, c2, c3}) m.vertices.push_back({c, normal});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData box() {
  MeshData m;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = sign;
      // The two other axes in cyclic order: for y (axis 1) u lies along z and v along x, and z × x
      // is +y.
      u[(axis + 1) % 3] = h;
      v[(axis + 2) % 3] = h;
      const glm::vec3 c = n * h;
      // u × v is +axis: on the faces turned the other way the corners go round the other way.
      if (sign > 0)
        addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
      else
        addQuad(m, c - u - v, c - u + v, c + u + v, c + u - v, n);
    }
  return m;
}

// Point `i` of a circle at height `y`, starting on +x and turning toward +z. The windings below
// rely on that direction. `i == segments` lands on the start again, up to rounding.
glm::vec3 around(int i, int segments, float radius, float y) {
  const double a = 2.0 * std::numbers::pi * i / segments;
  return {radius * static_cast<float>(std::cos(a)), y, radius * static_cast<float>(std::sin(a))};
}

MeshData sphere(int segments, int rings) {
  MeshData m;
  for (int r = 0; r <= rings; ++r) {
    const double polar = std::numbers::pi * r / rings;
    const auto y = static_cast<float>(std::cos(polar));
    const auto ring = static_cast<float>(std::sin(polar));
    // The last column repeats the first, so the index loop needs no wrap-around: 32 segments and
    // 16 rings make 33 × 17 = 561 vertices.
    for (int i = 0; i <= segments; ++i) {
      const glm::vec3 n = around(i, segments, ring, y);
      m.vertices.push_back({n * 0.5f, n});
    }
  }
  const uint32_t row = segments + 1;
  for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r)
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
      const uint32_t a = r * row + i, b = a + row;
      // At the poles a whole row falls on one point, so one of the cell's two triangles has no
      // area there and the other closes the cap.
      m.indices.insert(m.indices.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

MeshData cylinder(int segments) {
  MeshData m;
  for (int i = 0; i <= segments; ++i) {
    const glm::vec3 n = around(i, segments, 1.0f, 0.0f);
    m.vertices.push_back({around(i, segments, 0.5f, -0.5f), n});
    m.vertices.push_back({around(i, segments, 0.5f, 0.5f), n});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i) {
    // Each column pushed its bottom vertex, then its top one: `a` is the bottom, `a + 1` the top
    // above it, `a + 2` the next column's bottom.
    const uint32_t a = 2 * i;
    m.indices.insert(m.indices.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
  }
  // The caps repeat the rim's positions because their normals point along y, not outward as on the
  // side.
  for (float y : {-0.5f, 0.5f}) {
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    const glm::vec3 n(0.0f, y * 2, 0.0f);
    m.vertices.push_back({{0.0f, y, 0.0f}, n});
    for (int i = 0; i <= segments; ++i) m.vertices.push_back({around(i, segments, 0.5f, y), n});
    // From +x toward +z runs counter-clockwise seen from below, so the bottom fan takes the rim in
    // order and the top fan swaps each pair.
    for (uint32_t i = 0; i < static_cast<uint32_t>(segments); ++i)
      if (y < 0)
        m.indices.insert(m.indices.end(), {centre, centre + 1 + i, centre + 2 + i});
      else
        m.indices.insert(m.indices.end(), {centre, centre + 2 + i, centre + 1 + i});
  }
  return m;
}

MeshData plane() {
  MeshData m;
  // One quad facing +y; with back faces culled it does not show from below.
  addQuad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
  return m;
}

}  // namespace

MeshData buildUnitMesh(UnitMesh mesh) {
  switch (mesh) {
    case UnitMesh::Box: return box();
    case UnitMesh::Sphere: return sphere(kAround, kRings);
    case UnitMesh::Cylinder: return cylinder(kAround);
    case UnitMesh::Plane: return plane();
    case UnitMesh::CoarseSphere: return sphere(kCoarseAround, kCoarseRings);
    case UnitMesh::CoarseCylinder: return cylinder(kCoarseAround);
  }
  // Reached only by a value outside the enumerators, which gets an empty mesh.
  return {};
}

MeshData buildSkyDome() {
  constexpr int kDomeAround = 24;
  // The rings are closest just above the horizon, 10 degrees apart, and widen to 30 at the zenith.
  constexpr float kElevations[] = {-12, 0, 10, 22, 38, 60, 90};  // degrees
  constexpr int kDomeRings = sizeof kElevations / sizeof kElevations[0];
  MeshData m;
  for (float degrees : kElevations)
    for (int i = 0; i < kDomeAround; ++i) {
      const double a = 2.0 * std::numbers::pi * i / kDomeAround, e = degrees * std::numbers::pi / 180.0;
      const glm::vec3 d(static_cast<float>(std::cos(e) * std::cos(a)), static_cast<float>(std::sin(e)),
                        static_cast<float>(std::cos(e) * std::sin(a)));
      m.vertices.push_back({d, d});
    }
  for (int r = 0; r + 1 < kDomeRings; ++r)
    for (int i = 0; i < kDomeAround; ++i) {
      // Here the column wraps instead of being repeated: with `k` = 24 the last cell joins column
      // 0 again.
      const auto at = [&](int ring, int k) { return static_cast<uint32_t>(ring * kDomeAround + (k % kDomeAround)); };
      m.indices.insert(m.indices.end(), {at(r, i), at(r + 1, i), at(r + 1, i + 1), at(r, i), at(r + 1, i + 1), at(r, i + 1)});
    }
  return m;
}

}  // namespace hd
