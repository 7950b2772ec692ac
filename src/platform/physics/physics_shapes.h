// Exact geometric tests between collider shapes placed in the world: the distance between two shapes,
// a ray against a shape, a point inside a shape, and a shape's bounding box. Spheres and capsules are
// solved in closed form; pairs with a box go through Bullet's GJK.
#pragma once

#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace hd {

/// Separation of two shapes: positive is the gap between them; 0 or less means they touch or overlap
/// (the magnitude of a negative value is a penetration estimate, exact only for spheres and capsules).
float shapeDistance(const WorldShape& a, const WorldShape& b);
/// shapeDistance(a, b) <= limit, without working the distance out for shapes whose bounds are clearly
/// farther apart than `limit`.
bool shapesWithin(const WorldShape& a, const WorldShape& b, float limit);

/// Where a ray from `origin` along the unit vector `dir` first enters the shape, within `maxDistance`:
/// true with the distance and the surface normal there. A ray that starts inside the shape does not
/// hit it.
bool rayShape(const WorldShape& shape, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
              float& distance, glm::vec3& normal);

/// True when `p` lies strictly inside the shape.
bool containsPoint(const WorldShape& shape, const glm::vec3& p);

struct Aabb {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};
Aabb shapeBounds(const WorldShape& shape);

}  // namespace hd
