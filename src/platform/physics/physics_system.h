// The physics world: Bullet's dynamics world for solid bodies (rigid bodies, vehicles, characters and
// the static level they collide with), and our own sensor pass that finds trigger overlaps and contacts
// by querying Bullet's dynamic AABB trees once per moving collider per step. Queries (ray, overlap
// sphere) answer from the same trees. Rules: docs/engine.md, "Physics".
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/physics/bullet_access.h"

class btDiscreteDynamicsWorld;

namespace hd {

class Collider;
class Engine;
class RigidBody;

/// Every layer.
inline constexpr uint32_t kAllLayers = 0xffffffffu;

/// Whether a query sees trigger colliders.
enum class TriggerQuery { Ignore, Collide };

struct RayHit {
  float distance = 0.0f;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  Ref<Collider> collider;
};

class PhysicsSystem : public EngineSystem {
 public:
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;

  /// The nearest collider hit by the ray from `origin` along `direction` (normalised here) within
  /// `maxDistance` (a hit at exactly that distance counts), on a layer of `layerMask`. A collider
  /// that contains the origin is never hit.
  std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                uint32_t layerMask = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore);
  /// Each collider whose shape meets the sphere (touching counts) once, in depth-first order of its
  /// object, then component order.
  std::vector<Ref<Collider>> overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                           TriggerQuery triggers = TriggerQuery::Ignore);

  /// Gravity of the dynamics world, units per second squared.
  glm::vec3 gravity() const;
  void setGravity(const glm::vec3& g);

  /// Bullet's world, for the controllers that add actions (vehicles) or their own collision objects
  /// (characters).
  btDiscreteDynamicsWorld& world(BulletAccess);
  /// Brings the world up to the scene now (new, removed and moved colliders and bodies); queries and
  /// steps do this themselves.
  void sync();

  /// While one lives, queries bring the world up to the scene only at the first of them: for a run of
  /// queries between which nothing in the scene changes (a swept sphere's probes). Nested batches
  /// count as one.
  class QueryBatch {
   public:
    explicit QueryBatch(PhysicsSystem& physics);
    ~QueryBatch();
    QueryBatch(const QueryBatch&) = delete;
    QueryBatch& operator=(const QueryBatch&) = delete;

   private:
    PhysicsSystem& physics_;
  };

  /// A mover component (PhysicsMover) appeared on `object`, went, or changed what it puts into the
  /// world: the object's colliders are placed anew at the next sync.
  void moverChanged(SceneObject& object);

  // EngineSystem
  void physicsStep(double stepSeconds) override;
  void objectDeactivated(SceneObject& object) override;
  void componentDestroyed(Component& component) override;

 private:
  friend class Collider;
  struct Impl;

  void colliderAdded(Collider& c);
  void colliderRemoved(Collider& c);

  std::unique_ptr<Impl> impl_;
};

/// The engine's physics system, or null when it has none.
PhysicsSystem* physicsOf(Engine& engine);

/// Registers the colliders and the rigid body, with their scene fields, with the type registry
/// (registerPlatformTypes calls it).
void registerPhysicsTypes();

}  // namespace hd
