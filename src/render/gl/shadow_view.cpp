#include "render/gl/shadow_view.h"

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

namespace hd {

ShadowView fitShadowView(const FrameScene& scene, float from, float to, int mapSize) {
  ShadowView out;
  out.distance = std::clamp(to, scene.nearClip, scene.farClip);
  // The corners of the slice: along each edge of the frustum, from its near corner towards its far
  // one, the depth grows in step.
  const glm::mat4 toWorld = glm::inverse(scene.projection * scene.view);
  const float span = scene.farClip - scene.nearClip;
  const float t0 = (std::clamp(from, scene.nearClip, out.distance) - scene.nearClip) / span;
  const float t = (out.distance - scene.nearClip) / span;
  glm::vec3 corners[8];
  int n = 0;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f}) {
      const glm::vec4 nearH = toWorld * glm::vec4(x, y, -1.0f, 1.0f);
      const glm::vec4 farH = toWorld * glm::vec4(x, y, 1.0f, 1.0f);
      const glm::vec3 nearC = glm::vec3(nearH) / nearH.w;
      const glm::vec3 farC = glm::vec3(farH) / farH.w;
      corners[n++] = nearC + (farC - nearC) * t0;
      corners[n++] = nearC + (farC - nearC) * t;
    }
  glm::vec3 centre(0.0f);
  for (const glm::vec3& c : corners) centre += c / 8.0f;
  float radius = 0.0f;
  for (const glm::vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  radius = std::max(radius, 0.01f);

  // The light's view turns the world so that the light travels along -z; the box is fitted in it.
  const glm::vec3 along = glm::normalize(scene.lightDirection);
  const glm::vec3 up = std::abs(along.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 turn = glm::lookAtRH(glm::vec3(0.0f), along, up);
  glm::vec3 c = glm::vec3(turn * glm::vec4(centre, 1.0f));
  const float size = static_cast<float>(std::max(mapSize, 1));
  out.texelSize = 2.0f * radius / size;
  c.x = std::floor(c.x / out.texelSize) * out.texelSize;
  c.y = std::floor(c.y / out.texelSize) * out.texelSize;
  const glm::mat4 box = glm::orthoRH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                        -c.z - radius - kShadowCasterReach, -c.z + radius);
  out.viewProjection = box * turn;
  return out;
}

}  // namespace hd
