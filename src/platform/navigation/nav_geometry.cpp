/*
 * Reduces the colliders of scene objects to world-space boxes and turns such boxes into triangles.
 * collectNavGeometry filters colliders through isNavigationGeometry and hands each accepted shape
 * to addBox, which stores it and widens the shared bounds. The corner numbering from corners() is
 * what the face table in appendTriangles indexes, so the two must change together.
 */
#include "platform/navigation/nav_geometry.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_mover.h"
#include "platform/core/scene_object.h"

namespace hd {

std::array<glm::vec3, 8> NavBox::corners() const {
  std::array<glm::vec3, 8> out;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 local((i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                          (i & 4) ? halfExtents.z : -halfExtents.z);
    out[i] = center + rotation * local;
  }
  return out;
}

void NavBox::appendTriangles(std::vector<float>& vertices, std::vector<int>& triangles) const {
  const std::array<glm::vec3, 8> corner = corners();
  // Read before the corners go in: with 24 floats already present, this box's indices run from 8
  // to 15.
  const int first = static_cast<int>(vertices.size() / 3);
  for (const glm::vec3& c : corner) vertices.insert(vertices.end(), {c.x, c.y, c.z});
  // Each face: its four corners in order round it, and its outward direction in the box's space.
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
    // The outward direction comes from the face, not from the box's centre, so a flat box (a plane
    // of no thickness) still gets a top that faces up.
    const glm::vec3 out = rotation * f.outward;
    for (const std::array<int, 3>& tri : {std::array<int, 3>{f.corners[0], f.corners[1], f.corners[2]},
                                          std::array<int, 3>{f.corners[0], f.corners[2], f.corners[3]}}) {
      int a = tri[0], b = tri[1], c = tri[2];
      // The table's corner order is not wound consistently, so each triangle is tested. Corners 0,
      // 2, 6 of the -x face give a normal towards +x, so they become 0, 6, 2.
      if (glm::dot(glm::cross(corner[b] - corner[a], corner[c] - corner[a]), out) < 0.0f) std::swap(b, c);
      triangles.insert(triangles.end(), {first + a, first + b, first + c});
    }
  }
}

void NavGeometry::addBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
  const NavBox box{center, rotation, halfExtents};
  const std::array<glm::vec3, 8> corners = box.corners();
  // Starting from a real corner keeps the default zero bounds from pulling in the world origin.
  // This relies on the box being pushed only afterwards.
  if (boxes.empty()) min = max = corners[0];
  for (const glm::vec3& c : corners) {
    min = glm::min(min, c);
    max = glm::max(max, c);
  }
  boxes.push_back(box);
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
  // Boxes follow the order of objects and their components, and NavGeometry's equality is
  // order-sensitive, so a reordered list compares as different.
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
        case ShapeKind::Capsule:
          // The absolute value keeps extents positive whichever way the axis points: axis (0.6,
          // -0.8, 0), halfSegment 1 and radius 0.5 give (1.1, 1.3, 0.5).
          geometry.addBox(shape.center, glm::quat(1, 0, 0, 0),
                          glm::abs(shape.axis) * shape.halfSegment + glm::vec3(shape.radius));
          break;
      }
    }
  }
  return geometry;
}

}  // namespace hd
