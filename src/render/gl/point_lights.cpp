/*
 * Narrows the scene's lamps in two steps. selectPointLights culls, sorts and cuts the list for a
 * view, and strongestLightOn then weighs a list for one shape through pointLightFalloff. The index
 * it returns is valid only for the list it was given.
 */
#include "render/gl/point_lights.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <numeric>

#include "render/gl/view_culling.h"

namespace hd {

std::vector<PointLightDraw> selectPointLights(const std::vector<PointLightDraw>& lights, const glm::mat4& viewProjection,
                                              glm::vec3 cameraPosition, size_t most) {
  const ViewVolume volume(viewProjection);
  struct Candidate {
    size_t index;
    float gap, brightness;
  };
  std::vector<Candidate> seen;
  for (size_t i = 0; i < lights.size(); ++i) {
    const PointLightDraw& l = lights[i];
    const float brightness = std::max({l.color.x, l.color.y, l.color.z});
    // The negated comparisons also drop a light whose range is NaN, which would otherwise upset
    // the sort below.
    if (!(l.range > 0.0f) || !(brightness > 0.0f) || !volume.mayContain(l.position, l.range)) continue;
    seen.push_back({i, std::max(0.0f, glm::distance(l.position, cameraPosition) - l.range), brightness});
  }
  std::stable_sort(seen.begin(), seen.end(), [](const Candidate& a, const Candidate& b) {
    return a.gap != b.gap ? a.gap < b.gap : a.brightness > b.brightness;
  });
  std::vector<PointLightDraw> out;
  for (size_t i = 0; i < seen.size() && i < most; ++i) out.push_back(lights[seen[i].index]);
  return out;
}

int strongestLightOn(const std::vector<PointLightDraw>& lights, glm::vec3 centre, float radius) {
  int best = -1;
  // Starting at zero with a strict comparison keeps -1 when no light reaches the shape, and the
  // first of equals.
  float most = 0.0f;
  for (size_t i = 0; i < lights.size(); ++i) {
    const PointLightDraw& l = lights[i];
    const float gap = std::max(0.0f, glm::distance(l.position, centre) - std::max(radius, 0.0f));
    const float light = pointLightFalloff(gap, l.range) * std::max({l.color.x, l.color.y, l.color.z});
    if (light > most) {
      most = light;
      best = static_cast<int>(i);
    }
  }
  return best;
}

float pointLightFalloff(float distance, float range) {
  if (!(range > 0.0f)) return 0.0f;
  // At distance 5 of range 10, k is 0.75 and the result 0.5625. Without the clamp, squaring would
  // make light grow again beyond the range.
  const float k = std::clamp(1.0f - (distance * distance) / (range * range), 0.0f, 1.0f);
  return k * k;
}

}  // namespace hd
