// The renderer's light without OpenGL: the sRGB curve, which lamps light a view, how far a lamp's
// light reaches, the sky for where the sun stands, and the lamps a scene's view is lit by.
#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/platform_types.h"
#include "render/gl/frame_scene.h"
#include "render/gl/point_lights.h"
#include "render/gl/sky.h"
#include "render/gl/srgb.h"
#include "scene_fixture.h"

namespace {

TEST(Srgb, TheCurveMatchesItsKnownPointsAndGoesBothWays) {
  struct Case {
    float encoded, linear;
  };
  // Points of the standard curve: its linear foot, the knee, mid grey, full.
  for (const Case& c : {Case{0, 0}, Case{0.04045f, 0.0031308f}, Case{0.02f, 0.02f / 12.92f}, Case{0.5f, 0.21404f},
                        Case{0.735357f, 0.5f}, Case{1, 1}}) {
    EXPECT_NEAR(hd::linearFromSrgb(c.encoded), c.linear, 2e-5f) << c.encoded;
    EXPECT_NEAR(hd::srgbFromLinear(c.linear), c.encoded, 2e-4f) << c.linear;
  }
  for (int i = 0; i <= 255; ++i) {
    const float v = static_cast<float>(i) / 255.0f;
    EXPECT_NEAR(hd::srgbFromLinear(hd::linearFromSrgb(v)), v, 1e-5f) << i;
  }
  // Out of range is clamped (light summed past 1 shows as white), and alpha is no colour.
  EXPECT_FLOAT_EQ(hd::srgbFromLinear(2.5f), 1.0f);
  EXPECT_FLOAT_EQ(hd::srgbFromLinear(-1.0f), 0.0f);
  const hd::Color c = hd::linearFromSrgb(hd::Color{0.5f, 1, 0, 0.3f});
  EXPECT_NEAR(c.r, 0.21404f, 1e-4f);
  EXPECT_EQ(c.a, 0.3f);
}

// A camera at the origin looking along +z (left-handed, as the renderer's), 60 degrees, 0.3 to 100.
glm::mat4 forwardView() {
  return glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) * glm::mat4(1.0f);
}

hd::PointLightDraw lamp(glm::vec3 at, float range, float brightness = 1) { return {at, glm::vec3(brightness), range}; }

TEST(PointLights, AViewTakesTheNearestLampsWhoseLightItMaySee) {
  struct Case {
    const char* what;
    std::vector<hd::PointLightDraw> lights;
    size_t most;
    std::vector<float> wantZ;  // the chosen lamps, by their z, in order
  };
  const std::vector<Case> cases = {
      {"nearest first", {lamp({0, 0, 30}, 5), lamp({0, 0, 10}, 5), lamp({0, 0, 20}, 5)}, 4, {10, 20, 30}},
      {"at most `most`", {lamp({0, 0, 30}, 5), lamp({0, 0, 10}, 5), lamp({0, 0, 20}, 5)}, 2, {10, 20}},
      {"behind the camera, out of reach: left out", {lamp({0, 0, -20}, 5), lamp({0, 0, 15}, 5)}, 4, {15}},
      {"behind the camera, but its light reaches into view", {lamp({0, 0, -3}, 6), lamp({0, 0, 15}, 5)}, 4, {-3, 15}},
      {"off to the side of the view: left out", {lamp({60, 0, 10}, 5)}, 4, {}},
      {"its light reaches in from the side", {lamp({12, 0, 10}, 9)}, 4, {10}},
      {"past the far clip, but reaching into it", {lamp({0, 0, 104}, 5)}, 4, {104}},
      {"no reach, or no light: left out", {lamp({0, 0, 5}, 0), lamp({0, 0, 6}, 3, 0), lamp({0, 0, 7}, -2)}, 4, {}},
      // The camera inside two lamps' light: both are 0 away; the brighter goes first.
      {"inside both: the brighter first", {lamp({0, 0, 2}, 5, 0.5f), lamp({0, 0, 3}, 6, 2)}, 1, {3}},
      {"a far strong lamp does not push out a near one", {lamp({0, 0, 40}, 5, 9), lamp({0, 0, 8}, 5, 0.2f)}, 1, {8}},
  };
  for (const Case& c : cases) {
    const std::vector<hd::PointLightDraw> got = hd::selectPointLights(c.lights, forwardView(), glm::vec3(0), c.most);
    std::vector<float> z;
    for (const hd::PointLightDraw& l : got) z.push_back(l.position.z);
    EXPECT_EQ(z, c.wantZ) << c.what;
  }
}

TEST(PointLights, LightFallsSmoothlyToNothingAtItsRange) {
  struct Case {
    float distance, range, want;
  };
  for (const Case& c : {Case{0, 8, 1}, Case{4, 8, 0.5625f}, Case{8, 8, 0}, Case{12, 8, 0}, Case{1, 0, 0}})
    EXPECT_NEAR(hd::pointLightFalloff(c.distance, c.range), c.want, 1e-6f) << c.distance << " of " << c.range;
  float last = 2;
  for (float d = 0; d <= 8; d += 0.25f) {
    const float k = hd::pointLightFalloff(d, 8);
    EXPECT_LE(k, last) << "never brighter further away, at " << d;
    last = k;
  }
}

TEST(Sky, DayIsBlueDuskGlowsOrangeAtTheHorizonNightIsDark) {
  const glm::vec3 white(1);
  const hd::SkyLook day = hd::skyFor(glm::normalize(glm::vec3(0.3f, -1, 0.4f)), white);
  const hd::SkyLook dusk = hd::skyFor(glm::normalize(glm::vec3(0, -0.05f, 1)), white);
  const hd::SkyLook night = hd::skyFor(glm::normalize(glm::vec3(0, 0.5f, 1)), white);
  EXPECT_GT(day.zenith.z, day.zenith.x) << "a blue zenith by day";
  EXPECT_GT(day.horizon.z, day.horizon.x) << "and a pale blue horizon";
  EXPECT_GT(dusk.horizon.x, dusk.horizon.z) << "an orange horizon at dusk";
  EXPECT_LT(dusk.zenith.y, day.zenith.y) << "under a darker zenith";
  EXPECT_LT(night.horizon.x + night.horizon.y + night.horizon.z, 0.1f) << "night is dark";
  EXPECT_EQ(night.sun, glm::vec3(0)) << "and has no sun";
  EXPECT_NEAR(day.elevation, 1 / std::sqrt(1.25f), 1e-5f);
  // The sky changes smoothly as the sun goes down: no jump between nearby elevations.
  glm::vec3 last = hd::skyFor(glm::vec3(0, -1, 0), white).horizon;
  for (float y = -1; y <= 0.5f; y += 0.01f) {
    const glm::vec3 h = hd::skyFor(glm::normalize(glm::vec3(0, y, 1)), white).horizon;
    EXPECT_LT(glm::length(h - last), 0.08f) << "at " << y;
    last = h;
  }
}

// A room with two lamps, one of them switched off, and a third lamp on an inactive object.
constexpr const char* kLampRoom = R"({
  "scene": "LampRoom",
  "objects": [
    { "name": "Camera", "transform": { "position": [0, 1.6, -4] }, "components": [ { "type": "Camera" } ] },
    { "name": "Lamp", "transform": { "position": [0, 2.5, 2] },
      "components": [ { "type": "Light", "lightType": "Point", "color": "#ff8000", "intensity": 2, "range": 6 } ] },
    { "name": "Off", "transform": { "position": [1, 2.5, 2] },
      "components": [ { "type": "Light", "lightType": "Point", "enabled": false } ] },
    { "name": "Away", "active": false, "transform": { "position": [-1, 2.5, 2] },
      "components": [ { "type": "Light", "lightType": "Point" } ] },
    { "name": "Sun", "components": [ { "type": "Light", "lightType": "Directional" } ] }
  ]
})";

TEST(PointLights, AScenesViewIsLitByItsEnabledLampsInLinearLight) {
  hd::registerPlatformTypes();
  scenetest::SceneEngine scene;
  scene.content.write("scenes/lamp_room.json", kLampRoom);
  ASSERT_TRUE(scene.engine.scenes().loadNow("LampRoom")) << ::testing::PrintToString(scene.errors());
  const hd::FrameScene s = hd::collectFrameScene(scene.engine, 16.0f / 9.0f);
  ASSERT_EQ(s.pointLights.size(), 1u) << "the switched-off lamp, the inactive one and the sun light nothing here";
  const hd::PointLightDraw& l = s.pointLights[0];
  EXPECT_EQ(l.position, glm::vec3(0, 2.5f, 2));
  EXPECT_EQ(l.range, 6);
  // #ff8000 is 1 and 0.2158 of full light, times the intensity.
  EXPECT_NEAR(l.color.x, 2, 1e-5f);
  EXPECT_NEAR(l.color.y, 2 * hd::linearFromSrgb(128 / 255.0f), 1e-5f);
  EXPECT_EQ(l.color.z, 0);
}

}  // namespace
