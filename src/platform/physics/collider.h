// Colliders: box, sphere and capsule shapes on a scene object, solid or trigger. The object's layer is
// the collider's layer. A collider belongs to the nearest moving object at or above it (docs/engine.md,
// "Physics"); a collider with none is static level geometry or a trigger zone.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

namespace hd {

enum class ShapeKind { Box, Sphere, Capsule };

/// A collider's shape placed in the world: centre, rotation, and the sizes with the object's scale
/// applied (box: half extents; sphere: radius; capsule: radius and the half length of its core
/// segment along its local axis).
struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.0f};  // box
  float radius = 0.0f;          // sphere, capsule
  float halfSegment = 0.0f;     // capsule: half the distance between its two sphere centres
  glm::vec3 axis{0.0f, 1.0f, 0.0f};  // capsule: world direction of the segment

  /// The two ends of a capsule's core segment (a sphere's centre twice).
  glm::vec3 segmentA() const { return center - axis * halfSegment; }
  glm::vec3 segmentB() const { return center + axis * halfSegment; }
};

class Collider : public Component {
 public:
  /// A trigger reports overlaps and blocks nothing.
  bool isTrigger = false;
  /// Offset of the shape's centre from the object's origin, in the object's space.
  glm::vec3 center{0.0f};

  virtual ShapeKind kind() const = 0;
  /// The shape where the object's transform puts it now.
  WorldShape worldShape() const;

  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;

 protected:
  virtual void fillShape(WorldShape& shape, const glm::vec3& scale) const = 0;

 private:
  friend class PhysicsSystem;
  /// The physics system's index of the collider while it is in its world; -1 outside it, or waiting
  /// to enter it.
  int32_t physicsIndex_ = -1;
};

class BoxCollider : public Collider {
 public:
  /// Full edge lengths in the object's space.
  glm::vec3 size{1.0f};
  ShapeKind kind() const override { return ShapeKind::Box; }

 protected:
  void fillShape(WorldShape& shape, const glm::vec3& scale) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ShapeKind kind() const override { return ShapeKind::Sphere; }

 protected:
  void fillShape(WorldShape& shape, const glm::vec3& scale) const override;
};

/// A capsule: a segment swept by a sphere. `height` is the full length, end caps included; a height
/// below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  /// Local axis of the segment: 0 x, 1 y, 2 z.
  int direction = 1;
  ShapeKind kind() const override { return ShapeKind::Capsule; }

 protected:
  void fillShape(WorldShape& shape, const glm::vec3& scale) const override;
};

}  // namespace hd
