// A sphere swept along a line through the physics world's solid colliders, answered from overlap
// tests along the way: how far it goes before it first touches one. Follow cameras use it to come in
// front of walls.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <optional>

namespace hd {

class Collider;
class PhysicsSystem;
class SceneObject;

/// The distance (0..`length`, to about a hundredth of `radius`) the sphere of `radius` goes from
/// `from` along `direction` (normalised here) before it touches a solid collider that `ignore` does
/// not name (triggers are never met); 0 when it touches one where it starts; nothing when the way is
/// clear or the direction has no length. Steps of half the radius cannot pass through anything.
/// `ignore` must not change the scene (the probes share one sync of the world).
std::optional<float> sphereCast(PhysicsSystem& physics, const glm::vec3& from, const glm::vec3& direction, float radius,
                                float length, const std::function<bool(const Collider&)>& ignore = {});

/// For sphereCast's `ignore`: the colliders on `root` and its descendants (a camera's own target).
std::function<bool(const Collider&)> collidersUnder(const SceneObject& root);

}  // namespace hd
