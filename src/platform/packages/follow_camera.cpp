#include "platform/packages/follow_camera.h"

#include <cmath>

namespace hd {

namespace {
// `v` on the ground plane, of length 1, or nothing usable (zero) when it points up or down.
glm::vec3 flat(const glm::vec3& v) {
  const glm::vec3 f(v.x, 0.0f, v.z);
  const float n = glm::length(f);
  return n > 1e-4f ? f / n : glm::vec3(0.0f);
}
}  // namespace

void followBehind(Transform& camera, const Transform& target, const FollowPlace& place, float seconds, bool snap) {
  if (!snap && !(seconds > 0.0f)) return;  // no game time, no movement (the game is paused)
  const glm::vec3 origin = target.position();
  glm::vec3 back = -flat(target.forward());
  if (back == glm::vec3(0.0f)) back = flat(camera.position() - origin);
  if (back == glm::vec3(0.0f)) back = glm::vec3(0.0f, 0.0f, -1.0f);
  const glm::vec3 goal = origin + back * place.distance + glm::vec3(0.0f, place.height, 0.0f);
  glm::vec3 at = goal;
  if (!snap && place.smoothing > 0.0f) {
    const float keep = std::exp(-place.smoothing * seconds);
    at = goal + (camera.position() - goal) * keep;
  }
  camera.setPosition(at);
  camera.lookAt(origin + glm::vec3(0.0f, place.lookHeight, 0.0f));
}

}  // namespace hd
