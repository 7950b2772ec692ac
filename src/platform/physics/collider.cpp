/*
 * Turns collider components into world-space shapes and reports their comings and goings to the
 * physics system, if the engine has one. worldShape() fills in the common placement, then leaves
 * the sizes to the subclass's fillShape().
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/core/scene_object.h"

namespace hd {

WorldShape Collider::worldShape() const {
  const Transform& t = object().transform();
  const glm::mat4 m = t.localToWorld();
  WorldShape s;
  s.kind = kind();
  s.center = glm::vec3(m * glm::vec4(center, 1.0f));
  s.rotation = t.rotation();
  // The world scale: each local axis's length under the local-to-world matrix.
  fillShape(s, {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
  return s;
}

void Collider::onActivate() {
  if (PhysicsSystem* p = physicsOf(engine())) p->colliderAdded(*this);
}

void Collider::onDeactivate() {
  if (PhysicsSystem* p = physicsOf(engine())) p->colliderRemoved(*this);
}

// Repeating the removal after onDeactivate() is harmless, as colliderRemoved() leaves the index at
// -1.
void Collider::onDestroy() {
  if (PhysicsSystem* p = physicsOf(engine())) p->colliderRemoved(*this);
}

void BoxCollider::fillShape(WorldShape& shape, const glm::vec3& scale) const {
  shape.halfExtents = glm::abs(size * scale) * 0.5f;
}

void SphereCollider::fillShape(WorldShape& shape, const glm::vec3& scale) const {
  // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 under scale (1, 3, 2)
  // gives 1.5.
  shape.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}

void CapsuleCollider::fillShape(WorldShape& shape, const glm::vec3& scale) const {
  const int axis = std::clamp(direction, 0, 2);
  const float along = scale[axis];
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  shape.radius = std::abs(radius) * across;
  // Height includes the caps: height 2 and radius 0.5 leave 0.5. Doubling only the scale across
  // makes the radius 1 and leaves 0, a sphere.
  shape.halfSegment = std::max(0.0f, std::abs(height) * along * 0.5f - shape.radius);
  glm::vec3 local(0.0f);
  local[axis] = 1.0f;
  shape.axis = shape.rotation * local;
}

}  // namespace hd
