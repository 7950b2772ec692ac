// The sun's shadow view: what it holds of the camera's view, what it reaches towards the sun, and
// that it moves in whole texels. Without OpenGL.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "render/gl/shadow_view.h"

namespace {

// A camera at `at` looking along +z (a left-handed view, as collectFrameScene makes it), field of view
// 60, 16:9, clips 0.3 and 200; the sun travelling down and north-east.
hd::FrameScene sceneAt(glm::vec3 at) {
  hd::FrameScene s;
  s.hasCamera = true;
  s.cameraPosition = at;
  s.view = glm::inverse(glm::translate(glm::mat4(1.0f), at));
  s.nearClip = 0.3f;
  s.farClip = 200.0f;
  s.projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, s.nearClip, s.farClip);
  s.lightDirection = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
  return s;
}

glm::vec3 inLight(const hd::ShadowView& v, glm::vec3 world) {
  const glm::vec4 c = v.viewProjection * glm::vec4(world, 1.0f);
  return glm::vec3(c) / c.w;
}

bool inside(glm::vec3 ndc) { return std::abs(ndc.x) <= 1 && std::abs(ndc.y) <= 1 && std::abs(ndc.z) <= 1; }

TEST(ShadowView, HoldsTheViewOutToTheShadowDistanceAndWhatCastsIntoIt) {
  const hd::FrameScene s = sceneAt({0, 2, 0});
  const hd::ShadowView v = hd::fitShadowView(s, 0.0f, 45.0f, 2048);
  EXPECT_FLOAT_EQ(v.distance, 45.0f);
  const float tanY = std::tan(glm::radians(30.0f)), tanX = tanY * 16 / 9;
  for (float d : {0.3f, 10.0f, 44.9f})
    for (float x : {-1.0f, 1.0f})
      for (float y : {-1.0f, 1.0f}) {
        const glm::vec3 p = s.cameraPosition + glm::vec3(x * tanX * d, y * tanY * d, d);
        EXPECT_TRUE(inside(inLight(v, p))) << "a corner of the view at " << d;
        EXPECT_TRUE(inside(inLight(v, p - s.lightDirection * 35.0f))) << "a caster 35 units sunwards of it";
      }
  EXPECT_FALSE(inside(inLight(v, s.cameraPosition + glm::vec3(0, 0, 140)))) << "far beyond the shadow distance";
  // A sphere of the view's part: at most a diameter of some 2 × 0.6 × 45 across 2048 texels.
  EXPECT_GT(v.texelSize, 0.01f);
  EXPECT_LT(v.texelSize, 0.06f);
  EXPECT_FLOAT_EQ(hd::fitShadowView(s, 0.0f, 500.0f, 2048).distance, 200.0f) << "never past the far clip";
}

TEST(ShadowView, ANearSliceIsSmallerAndSharperThanTheWholeReach) {
  const hd::FrameScene s = sceneAt({0, 2, 0});
  const hd::ShadowView near = hd::fitShadowView(s, 0.0f, 8.0f, 1024);
  const hd::ShadowView far = hd::fitShadowView(s, 0.0f, 30.0f, 1024);
  EXPECT_LT(near.texelSize * 3, far.texelSize);
  EXPECT_TRUE(inside(inLight(near, s.cameraPosition + glm::vec3(0, 0, 7.9f))));
  EXPECT_FALSE(inside(inLight(near, s.cameraPosition + glm::vec3(0, 0, 20))));
  const hd::ShadowView slice = hd::fitShadowView(s, 20.0f, 30.0f, 1024);
  EXPECT_LT(slice.texelSize, far.texelSize) << "a slice from 20 on is narrower than one from the camera";
  EXPECT_TRUE(inside(inLight(slice, s.cameraPosition + glm::vec3(0, 0, 25))));
}

TEST(ShadowView, MovesInWholeTexelsAndKeepsItsSizeAsTheCameraTurns) {
  const hd::ShadowView a = hd::fitShadowView(sceneAt({0, 2, 0}), 0.0f, 45.0f, 1024);
  const hd::ShadowView b = hd::fitShadowView(sceneAt({0.013f, 2, 0.007f}), 0.0f, 45.0f, 1024);
  EXPECT_FLOAT_EQ(a.texelSize, b.texelSize);
  // A fixed point lands on the same place within a texel, shifted by whole texels (NDC: 2 / 1024 each).
  const glm::vec3 p(3, 0, 12);
  const float texels = (inLight(b, p).x - inLight(a, p).x) * 1024 / 2;
  EXPECT_NEAR(texels, std::round(texels), 1e-2f);

  hd::FrameScene turned = sceneAt({0, 2, 0});
  turned.view = glm::rotate(glm::mat4(1.0f), glm::radians(70.0f), glm::vec3(0, 1, 0)) * turned.view;
  EXPECT_NEAR(hd::fitShadowView(turned, 0.0f, 45.0f, 1024).texelSize, a.texelSize, 1e-5f);
}

}  // namespace
