// What a navigation mesh is built from: the walkable static geometry of a set of scene objects, as
// boxes placed in the world. Rules: docs/engine.md, "Navigation".
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

namespace hd {

class Collider;
class SceneObject;

/// A solid box in world space.
struct NavBox {
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.0f};

  bool operator==(const NavBox&) const = default;

  /// Corner i lies on the + side of local x, y, z for bits 0, 1, 2 of i.
  std::array<glm::vec3, 8> corners() const;
  /// Appends the box's 12 triangles (x, y, z per vertex; three indices per triangle), wound so that
  /// Recast's normal points out of the box.
  void appendTriangles(std::vector<float>& vertices, std::vector<int>& triangles) const;
};

struct NavGeometry {
  std::vector<NavBox> boxes;
  /// World bounds of every box (meaningless while empty).
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool empty() const { return boxes.empty(); }
  /// The same boxes in the same order: what decides that a mesh built before can be used again.
  bool operator==(const NavGeometry& o) const { return boxes == o.boxes; }
  void addBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);
};

/// True when `collider` is walkable static geometry: solid, enabled, its object active in its own tree
/// (its own flag and every parent's) and not part of a moving object. Works on the detached objects of
/// a scene build as well as on objects in an engine.
bool isNavigationGeometry(const Collider& collider);

/// The walkable static geometry of `objects`: every collider that passes isNavigationGeometry, boxes
/// as they are, spheres and capsules as their world bounding boxes. Objects marked for destruction are
/// left out.
NavGeometry collectNavGeometry(std::span<SceneObject* const> objects);

}  // namespace hd
