// The keyboard's and pad's input held back from the character and the car while the on-screen
// control it stands for could not be reached by a finger: a panel drawn over it, a blocking canvas
// group. Menu navigation keeps the plain input, and input no control stands for passes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/screen_control.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "input_scene.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;

// A HUD with the stick (movement) bottom left, the action button ("A") bottom right and the pedals
// (the car) on the right; a full-screen panel, a small card over the stick only and a faded panel,
// all hidden at first.
constexpr const char* kHud = R"({
  "scene": "Hud",
  "objects": [
    { "name": "Hud", "components": [ { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "CanvasGroup" } ], "children": [
      { "name": "Stick", "components": [ { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [200, 200], "sizeDelta": [260, 260] }, { "type": "Image" },
          { "type": "ScreenControl", "input": "Movement" } ] },
      { "name": "Action", "components": [ { "type": "Rect", "anchorMin": [1, 0], "anchorMax": [1, 0],
          "anchoredPosition": [-180, 200], "sizeDelta": [140, 140] }, { "type": "Image" },
          { "type": "ScreenControl", "input": "A" } ] },
      { "name": "Pedals", "active": false, "components": [ { "type": "Rect", "anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
          "anchoredPosition": [-180, 0], "sizeDelta": [140, 140] }, { "type": "ScreenControl", "input": "Drive" } ] } ] },
    { "name": "Panel", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0.6] } ] },
    { "name": "Card", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 200], "sizeDelta": [100, 100] },
        { "type": "Image" } ] },
    { "name": "Faded", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0] } ] }
  ]
})";

struct ScreenControlHud : scenetest::InputScene {
  void SetUp() override {
    load("scenes/hud.json", "Hud", kHud);
    if (HasFatalFailure()) return;
    engine.runFrame(kFrame);
  }
  void show(const char* path, bool shown) { engine.find(path)->setActive(shown); }
  bool movementReaches() {
    input.setMovement({0.0f, 1.0f});
    return input.playerMovement() == hd::MovementAxes{0.0f, 1.0f};
  }
  bool pressReaches(const char* name) {
    input.press(name);
    engine.runFrame(kFrame);
    return input.playerButtonDown(name);
  }
};

TEST_F(ScreenControlHud, WhatIsDrawnOverAControlDecidesWhetherItsInputReachesThePlayer) {
  struct Case {
    const char* shown;  // the object shown over the HUD, or nullptr
    bool movement, action;
  };
  const Case cases[] = {
      {nullptr, true, true},    // nothing over the controls
      {"Panel", false, false},  // a full-screen panel covers both
      {"Card", false, true},    // a card over the stick alone
      {"Faded", true, true},    // a panel faded out is not seen and covers nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown ? c.shown : "nothing");
    if (c.shown) show(c.shown, true);
    EXPECT_EQ(movementReaches(), c.movement);
    EXPECT_EQ(pressReaches("A"), c.action);
    EXPECT_TRUE(pressReaches("B")) << "no control stands for B";
    EXPECT_EQ(input.movement(), (hd::MovementAxes{0.0f, 1.0f})) << "menu navigation reads the plain axes";
    input.addLook(5.0f, -1.0f);
    engine.runFrame(kFrame);
    EXPECT_EQ(input.lookReachable(), c.movement) << "the camera turns only where the stick could be reached";
    EXPECT_EQ(input.playerLook(), c.movement ? (hd::LookAxes{5.0f, -1.0f, 0.0f, 0.0f}) : hd::LookAxes{});
    EXPECT_EQ(input.look().yaw, 5.0f) << "the plain look is always there";
    input.press("A");
    engine.runFrame(kFrame);
    EXPECT_TRUE(input.buttonDown("A")) << "a button's shortcut reads the plain press";
    if (c.shown) show(c.shown, false);
  }
}

TEST_F(ScreenControlHud, ABlockingCanvasGroupHoldsBackItsControlsAndAnInactiveControlHoldsBackNothing) {
  hd::Ref<hd::CanvasGroup> group = engine.find("Hud")->getComponent<hd::CanvasGroup>();
  group->interactable = false;
  EXPECT_FALSE(movementReaches());
  EXPECT_THAT(s.get<hd::ScreenControl>("Hud/Stick").refusal(), HasSubstr("non-interactable canvas group on 'Hud'"));
  group->interactable = true;
  EXPECT_TRUE(movementReaches());

  // The pedals, shown while driving, stand for the car's axes; hidden, they hold nothing back.
  show("Panel", true);
  input.setDrive({1.0f, 0.5f});
  EXPECT_EQ(input.playerDrive(), (hd::DriveAxes{1.0f, 0.5f}));
  show("Hud/Pedals", true);
  EXPECT_EQ(input.playerDrive(), hd::DriveAxes{});
  EXPECT_THAT(s.get<hd::ScreenControl>("Hud/Pedals").refusal(), HasSubstr("'Panel' is drawn over 'Hud/Pedals'"));
  // A destroyed control is forgotten.
  engine.destroy(engine.find("Hud/Pedals"));
  engine.runFrame(kFrame);
  EXPECT_EQ(input.playerDrive(), (hd::DriveAxes{1.0f, 0.5f}));
}

}  // namespace
