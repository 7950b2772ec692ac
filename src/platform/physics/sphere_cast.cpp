/*
 * Walks the sphere along its path with overlap tests at strides of half a radius, then bisects the
 * first stride that touches.
 */
#include "platform/physics/sphere_cast.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace hd {

std::optional<float> sphereCast(PhysicsSystem& physics, const glm::vec3& from, const glm::vec3& direction, float radius,
                                float length, const std::function<bool(const Collider&)>& ignore) {
  const float n = glm::length(direction);
  // Written as negations so that NaN is refused too.
  if (!(n > 0.0f) || !(length >= 0.0f) || !(radius > 0.0f)) return std::nullopt;
  const glm::vec3 dir = direction / n;
  // The probes meet one unchanged world: it is brought up to the scene once.
  PhysicsSystem::QueryBatch batch(physics);
  auto touches = [&](float t) {
    for (const Ref<Collider>& c : physics.overlapSphere(from + dir * t, radius))
      if (!ignore || !ignore(*c)) return true;
    return false;
  };
  if (touches(0.0f)) return 0.0f;
  const float stride = radius * 0.5f;
  float free = 0.0f;
  for (float t = std::min(stride, length);; t = std::min(t + stride, length)) {
    if (touches(t)) {
      float blocked = t;
      // `free` is a clear distance and `blocked` a touching one, and each halving keeps it so.
      // With radius 1 the gap starts at 0.5 at most, and six halvings bring it to about 0.008.
      while (blocked - free > radius * 0.01f) {
        const float mid = 0.5f * (free + blocked);
        (touches(mid) ? blocked : free) = mid;
      }
      return free;
    }
    free = t;
    if (t >= length) return std::nullopt;
  }
}

std::function<bool(const Collider&)> collidersUnder(const SceneObject& root) {
  // Holds `root` by reference, so the object must outlive the returned function.
  return [&root](const Collider& c) {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
      if (o == &root) return true;
    return false;
  };
}

}  // namespace hd
