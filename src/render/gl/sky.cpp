#include "render/gl/sky.h"

#include <algorithm>
#include <glm/common.hpp>

#include "render/gl/srgb.h"

namespace hd {
namespace {

glm::vec3 linear(float r, float g, float b) { return {linearFromSrgb(r), linearFromSrgb(g), linearFromSrgb(b)}; }

float smooth(float from, float to, float x) {
  const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SkyLook skyFor(glm::vec3 lightDirection, glm::vec3 lightColor) {
  SkyLook sky;
  sky.elevation = std::clamp(-lightDirection.y, -1.0f, 1.0f);
  // Day above about 20 degrees, dusk around the horizon, night below about -15.
  const float day = smooth(0.05f, 0.35f, sky.elevation);
  const float night = 1.0f - smooth(-0.25f, 0.0f, sky.elevation);
  const glm::vec3 dayZenith = linear(0.29f, 0.53f, 0.85f), dayHorizon = linear(0.70f, 0.83f, 0.94f);
  const glm::vec3 duskZenith = linear(0.20f, 0.26f, 0.48f), duskHorizon = linear(0.96f, 0.62f, 0.38f);
  const glm::vec3 nightZenith = linear(0.03f, 0.05f, 0.12f), nightHorizon = linear(0.09f, 0.11f, 0.20f);
  sky.zenith = glm::mix(glm::mix(duskZenith, dayZenith, day), nightZenith, night);
  sky.horizon = glm::mix(glm::mix(duskHorizon, dayHorizon, day), nightHorizon, night);
  // The sun reads white by day whatever its light's tint, warmer as it sets; gone at night.
  const float strength = std::max({lightColor.x, lightColor.y, lightColor.z, 1e-3f});
  const glm::vec3 tint = lightColor / strength;
  sky.sun = glm::mix(tint * glm::vec3(1.0f, 0.75f, 0.5f), glm::vec3(1.0f), day) * (1.0f - night);
  return sky;
}

}  // namespace hd
