// Where the window puts the world's sprites, checked without OpenGL: a sprite faces the camera, as
// large as it looks from there but never larger than a readable blinker; a label lies in its object's
// plane and is left out from behind; what cannot show on the screen is left out.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/view/camera.h"
#include "platform/view/world_sprite.h"
#include "render/gl/frame_scene.h"
#include "render/ui/world_sprite_layout.h"

namespace {

constexpr float kWidth = 1280, kHeight = 720;

// A camera at the origin looking along +z with a vertical field of view of 60 degrees; one world sprite.
struct View {
  hd::Engine e;
  hd::ObjectRef eye = e.createObject("Eye");
  hd::Ref<hd::Camera> camera = eye->addComponent<hd::Camera>();
  hd::ObjectRef thing = e.createObject("Thing");
  hd::Ref<hd::WorldSprite> sprite = thing->addComponent<hd::WorldSprite>();
  std::vector<hd::WorldSpriteDraw> drawn(float scale = 1) const {
    const hd::CameraView v = hd::cameraView(*camera, kWidth / kHeight);
    return hd::layOutWorldSprites(e, v.view, v.projection, kWidth, kHeight, scale);
  }
};

void expectNear(glm::vec3 got, glm::vec3 want, const std::string& why) {
  EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-3f) << why << ": (" << got.x << ", " << got.y << ", " << got.z << ")";
}

TEST(WorldSpriteLayout, ASpriteFacesTheCameraAsLargeAsItLooksButNoLargerThanABlinker) {
  struct Case {
    const char* why;
    glm::vec3 at;
    float scale, uiScale;
    float pixels, half;  // on the screen, and half its side in the world
  };
  // One unit at 10 units is 1.732 × 360 / 10 = 62.35 px; the largest is 96 units of the UI.
  const Case cases[] = {
      {"one unit at 10 units", {0, 0, 10}, 1, 1, 62.354f, 0.5f},
      {"twice as big, twice as far", {0, 0, 20}, 2, 1, 62.354f, 1.0f},
      {"at 5 units: 125 px, held to 96", {0, 0, 5}, 1, 1, 96.0f, 0.5f * 96.0f / 124.708f},
      {"the same on a 2x screen: 192 px is room enough", {0, 0, 5}, 1, 2, 124.708f, 0.5f},
      {"close up: still 96 px", {0, 0, 0.5f}, 1, 1, 96.0f, 0.5f * 96.0f / 1247.08f},
  };
  for (const Case& c : cases) {
    View v;
    v.thing->transform().setPosition(c.at);
    v.thing->transform().setLocalScale(glm::vec3(c.scale));
    v.sprite->sprite = "glow";
    v.sprite->color = {1, 1, 0, 0.5f};
    const auto d = v.drawn(c.uiScale);
    ASSERT_EQ(d.size(), 1u) << c.why;
    EXPECT_NEAR(d[0].pixels, c.pixels, 0.01f) << c.why;
    expectNear(d[0].center, c.at, c.why);
    expectNear(d[0].right, {c.half, 0, 0}, c.why);
    expectNear(d[0].up, {0, c.half, 0}, c.why);
    EXPECT_EQ(d[0].sprite, "glow");
    EXPECT_EQ(d[0].color, (hd::Color{1, 1, 0, 0.5f}));
  }
  // Turned, the camera's right and up are the sprite's.
  View v;
  v.eye->transform().setRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
  v.thing->transform().setPosition({10, 0, 0});
  const auto d = v.drawn();
  ASSERT_EQ(d.size(), 1u);
  expectNear(d[0].right, {0, 0, -0.5f}, "looking along +x, the right is -z");
  expectNear(d[0].up, {0, 0.5f, 0}, "and up is up");
}

TEST(WorldSpriteLayout, ALabelLiesInItsObjectsPlaneReadFromItsFront) {
  struct Case {
    const char* why;
    glm::vec3 rotation;  // the label's, in degrees
    bool shown;
    glm::vec3 right;
  };
  // The label stands 10 units ahead; its front is its -z side.
  const Case cases[] = {
      {"facing the camera", {0, 0, 0}, true, {0.5f, 0, 0}},
      {"turned 60 degrees: foreshortened, not turned to the camera", {0, 60, 0}, true, {0.25f, 0, -0.433f}},
      {"edge on, seen from its front's side", {0, 89, 0}, true, {0.00873f, 0, -0.49992f}},
      {"turned away: seen from behind", {0, 180, 0}, false, {}},
      {"turned 100 degrees: its back shows", {0, 100, 0}, false, {}},
  };
  for (const Case& c : cases) {
    View v;
    v.thing->transform().setPosition({0, 0, 10});
    v.thing->transform().setRotation(glm::quat(glm::radians(c.rotation)));
    v.sprite->text = "HOSPITAL";
    const auto d = v.drawn();
    ASSERT_EQ(d.size(), c.shown ? 1u : 0u) << c.why;
    if (!c.shown) continue;
    EXPECT_EQ(d[0].text, "HOSPITAL") << c.why;
    EXPECT_NEAR(d[0].pixels, 62.354f, 0.01f) << c.why << ": labels are not held to a blinker's size";
    expectNear(d[0].right, c.right, c.why);
    expectNear(d[0].up, {0, 0.5f, 0}, c.why);
  }
}

TEST(WorldSpriteLayout, WhatCannotShowIsLeftOut) {
  struct Case {
    const char* why;
    glm::vec3 at;
    const char* text;
    bool shown;
  };
  // At 10 units a one-unit label is 62 px tall, its eight letters about 250 px either side.
  const Case cases[] = {
      {"behind the camera", {0, 0, -10}, "", false},
      {"on the camera's plane", {3, 0, 0}, "", false},
      {"off the right edge", {100, 0, 10}, "", false},
      {"a label's centre 140 px past the right edge, its first letters on the screen", {12.5f, 0, 10}, "HOSPITAL", true},
      {"the same past the left edge", {-12.5f, 0, 10}, "HOSPITAL", true},
      {"a label wholly past the right edge", {30, 0, 10}, "HOSPITAL", false},
  };
  for (const Case& c : cases) {
    View v;
    v.thing->transform().setPosition(c.at);
    v.sprite->text = c.text;
    EXPECT_EQ(v.drawn().size(), c.shown ? 1u : 0u) << c.why;
  }
  View v;
  v.thing->transform().setPosition({0, 0, 10});
  v.sprite->setEnabled(false);
  EXPECT_TRUE(v.drawn().empty()) << "disabled";
  v.sprite->setEnabled(true);
  v.thing->setActive(false);
  EXPECT_TRUE(v.drawn().empty()) << "on an inactive object";
}

}  // namespace
