#include "platform/packages/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_system.h"

namespace hd {

namespace {
// `v` on the ground plane, of length 1, or nothing usable (zero) when it points up or down.
glm::vec3 flat(const glm::vec3& v) {
  const glm::vec3 f(v.x, 0.0f, v.z);
  const float n = glm::length(f);
  return n > 1e-4f ? f / n : glm::vec3(0.0f);
}
// How far in front of a solid a pulled-in camera stays, and the nearest it comes to the look point.
constexpr float kWallGap = 0.2f;
constexpr float kNearest = 0.3f;
}  // namespace

void followBehind(Transform& camera, const Transform& target, const FollowPlace& place, float seconds, bool snap,
                  PhysicsSystem* physics) {
  if (!snap && !(seconds > 0.0f)) return;  // no game time, no movement (the game is paused)
  const glm::vec3 origin = target.position();
  glm::vec3 back = -flat(target.forward());
  if (back == glm::vec3(0.0f)) back = flat(camera.position() - origin);
  if (back == glm::vec3(0.0f)) back = glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 look = origin + glm::vec3(0.0f, place.lookHeight, 0.0f);
  glm::vec3 goal = origin + back * place.distance + glm::vec3(0.0f, place.height, 0.0f);
  bool blocked = false;
  if (physics) {
    const glm::vec3 ray = goal - look;
    const float length = glm::length(ray);
    if (length > 0.0f)
      if (auto hit = physics->raycast(look, ray, length)) {
        goal = look + ray / length * std::max(kNearest, hit->distance - kWallGap);
        blocked = glm::length(camera.position() - look) > glm::length(goal - look);
      }
  }
  glm::vec3 at = goal;
  if (!snap && !blocked && place.smoothing > 0.0f) {
    const float keep = std::exp(-place.smoothing * seconds);
    at = goal + (camera.position() - goal) * keep;
  }
  camera.setPosition(at);
  camera.lookAt(look);
}

}  // namespace hd
