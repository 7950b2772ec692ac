/*
 * Turns colliders into one triangle soup with its world bounds. collectNavGeometry passes each
 * collider through isNavigationGeometry and reduces those it keeps to boxes. addBox stores a box's
 * eight corners through addVertex, which also grows the bounds, and then indexes them as
 * triangles. Boxes share no vertices, even where they touch.
 */
#include "platform/nav_geometry.h"

#include <array>

#include "platform/collider.h"
#include "platform/physics_mover.h"
#include "platform/scene_object.h"

namespace hd {

int NavGeometry::addVertex(const glm::vec3& v) {
  // The first vertex seeds both bounds; growing them from their zero defaults would pull the world
  // origin in.
  if (vertices.empty()) {
    min = v;
    max = v;
  } else {
    min = glm::min(min, v);
    max = glm::max(max, v);
  }
  vertices.insert(vertices.end(), {v.x, v.y, v.z});
  return vertexCount() - 1;
}

void NavGeometry::addBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
  // Corner i has sign bit 0 for x, 1 for y, 2 for z (set: +, clear: -).
  std::array<int, 8> corner{};
  for (int i = 0; i < 8; ++i) {
    glm::vec3 local((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                    (i & 4) ? halfExtents.z : -halfExtents.z);
    corner[i] = addVertex(center + rotation * local);
  }
  auto point = [this](int index) { return glm::vec3(vertices[index * 3], vertices[index * 3 + 1], vertices[index * 3 + 2]); };
  // Each face: its four corners around it, and its outward direction in the box's space.
  struct Face {
    std::array<int, 4> corners;
    glm::vec3 outward;
  };
  static constexpr std::array<Face, 6> kFaces{{
      {{0, 2, 6, 4}, {-1, 0, 0}},
      {{1, 3, 7, 5}, {1, 0, 0}},
      {{0, 1, 5, 4}, {0, -1, 0}},
      {{2, 3, 7, 6}, {0, 1, 0}},
      {{0, 1, 3, 2}, {0, 0, -1}},
      {{4, 5, 7, 6}, {0, 0, 1}},
  }};
  for (const Face& f : kFaces) {
    // The outward direction is taken from the face, not from the box's centre, so a flat box (a
    // plane of zero thickness) still gets a top that faces up.
    const glm::vec3 out = rotation * f.outward;
    // Splits the face along the diagonal from its first to its third corner, which needs the
    // corners listed in order around it.
    for (const std::array<int, 3>& tri : {std::array<int, 3>{f.corners[0], f.corners[1], f.corners[2]},
                                          std::array<int, 3>{f.corners[0], f.corners[2], f.corners[3]}}) {
      int a = corner[tri[0]], b = corner[tri[1]], c = corner[tri[2]];
      // The corner lists don't share one winding, so each triangle is turned to match out. For the
      // top face with half extents 1 and no rotation, corners 2, 3, 7 give the cross product (0,
      // -4, 0); its dot with (0, 1, 0) is -4, so the order becomes 2, 7, 3.
      if (glm::dot(glm::cross(point(b) - point(a), point(c) - point(a)), out) < 0.0f) std::swap(b, c);
      triangles.insert(triangles.end(), {a, b, c});
    }
  }
}

bool isNavigationGeometry(const Collider& collider) {
  if (collider.isTrigger || !collider.enabled()) return false;
  const SceneObject& object = collider.object();
  for (const SceneObject* o = &object; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return movingObjectOf(object) == nullptr;
}

NavGeometry collectNavGeometry(std::span<SceneObject* const> objects) {
  NavGeometry geometry;
  for (const SceneObject* object : objects) {
    if (object->beingDestroyed()) continue;
    for (const auto& component : object->components()) {
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (!collider || !isNavigationGeometry(*collider)) continue;
      const WorldShape shape = collider->worldShape();
      switch (shape.kind) {
        case ShapeKind::Box:
          geometry.addBox(shape.center, shape.rotation, shape.halfExtents);
          break;
        case ShapeKind::Sphere:
          geometry.addBox(shape.center, glm::quat(1, 0, 0, 0), glm::vec3(shape.radius));
          break;
        case ShapeKind::Capsule: {
          // Half size of the world-aligned box around the segment, widened by the radius: axis (0,
          // 1, 0), halfSegment 0.5 and radius 0.5 give (0.5, 1, 0.5).
          const glm::vec3 half = glm::abs(shape.axis) * shape.halfSegment + glm::vec3(shape.radius);
          geometry.addBox(shape.center, glm::quat(1, 0, 0, 0), half);
          break;
        }
      }
    }
  }
  return geometry;
}

}  // namespace hd
