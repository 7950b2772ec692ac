// The triangles a navigation mesh is built from: the walkable static geometry of a set of scene
// objects, as a plain vertex and index soup in world space. Rules: docs/engine.md, "Navigation".
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>
#include <vector>

namespace hd {

class Collider;
class SceneObject;

struct NavGeometry {
  /// x, y, z per vertex, world units.
  std::vector<float> vertices;
  /// Three vertex indices per triangle, wound so that Recast's normal points out of the solid.
  std::vector<int> triangles;
  /// World bounds of every vertex (meaningless while empty).
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool empty() const { return triangles.empty(); }
  int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

  /// The 12 triangles of a box of `halfExtents` centred at `center`, turned by `rotation`.
  void addBox(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents);

 private:
  int addVertex(const glm::vec3& v);
};

/// True when `collider` is walkable static geometry: solid, enabled, its object active in its own tree
/// (its own flag and every parent's) and not part of a moving object. Works on the detached objects of
/// a scene build as well as on objects in an engine.
bool isNavigationGeometry(const Collider& collider);

/// The walkable static geometry of `objects` (every collider that passes isNavigationGeometry; boxes
/// as their 12 triangles, spheres and capsules as their world bounding boxes). Objects marked for
/// destruction are left out.
NavGeometry collectNavGeometry(std::span<SceneObject* const> objects);

}  // namespace hd
