// Moving a focus between buttons with the movement axes and pressing the focused one: the first push
// shows the focus, pushes go to the nearest button that way, buttons a click would not reach are
// passed over, a panel shown over the screen takes the focus, a held push repeats, and the press
// clicks; a direction held as the screen opens waits to be let go, and a shortcut takes the focus to
// its button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/focus_navigator.h"
#include "input_scene.h"

namespace {

using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;

// Three buttons in a row (the middle and the right one with keyboard shortcuts) and one under the
// middle one (its shortcut disabled); a locked button on the right; a panel with a backdrop and one button, hidden. A click on
// a button switches its marker off.
constexpr const char* kScreen = R"({
  "scene": "Focus",
  "objects": [
    { "id": "nav", "name": "Navigator", "components": [ { "type": "FocusNavigator", "highlight": "#ring" } ] },
    { "name": "Left", "components": [ { "type": "Rect", "anchoredPosition": [-200, 100] },
      { "type": "Button", "onClick": [ { "call": "#leftMark/SetActive", "arg": false } ] } ] },
    { "name": "Middle", "components": [ { "type": "Rect", "anchoredPosition": [0, 100] },
      { "type": "Button", "onClick": [ { "call": "#middleMark/SetActive", "arg": false } ] },
      { "type": "ButtonShortcut", "buttonName": "Digit2" } ] },
    { "name": "Right", "components": [ { "type": "Rect", "anchoredPosition": [200, 90] }, { "type": "Button" },
      { "type": "ButtonShortcut", "buttonName": "Digit3" } ] },
    { "name": "Locked", "components": [ { "type": "Rect", "anchoredPosition": [400, 100] },
      { "type": "Button", "interactable": false } ] },
    { "name": "Below", "components": [ { "type": "Rect", "anchoredPosition": [30, -150] }, { "type": "Button" },
      { "type": "ButtonShortcut", "buttonName": "Digit4", "enabled": false } ] },
    { "id": "panel", "name": "Panel", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0.5] } ],
      "children": [ { "name": "Close", "components": [ { "type": "Rect", "anchoredPosition": [0, -250] }, { "type": "Button" } ] } ] },
    { "id": "ring", "name": "Ring", "components": [ { "type": "Rect" }, { "type": "Image" } ] },
    { "id": "leftMark", "name": "LeftMark" },
    { "id": "middleMark", "name": "MiddleMark" }
  ]
})";

struct FocusScene : scenetest::InputScene {
  void SetUp() override {
    load("scenes/focus.json", "Focus", kScreen);
    if (HasFatalFailure()) return;
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  /// Holds the axes for one frame and lets go for one.
  void push(float h, float v) {
    input.setMovement({h, v});
    frames(1);
    input.setMovement({});
    frames(1);
  }
  hd::FocusNavigator& nav() { return s.get<hd::FocusNavigator>("Navigator"); }
  std::string focused() { return nav().focused() ? nav().focused()->object().name() : "none"; }
  std::string ringParent() {
    hd::SceneObject* ring = engine.find("Ring").get();
    if (!ring) ring = engine.find(focused() + "/Ring").get();
    return ring && ring->activeInHierarchy() && ring->parent() ? ring->parent()->name() : "hidden";
  }
};

TEST_F(FocusScene, TheFirstPushShowsTheFocusOnTheFirstButtonAndPushesGoToTheNearestThatWay) {
  EXPECT_EQ(focused(), "none");
  EXPECT_EQ(ringParent(), "hidden");
  push(0, 1);
  EXPECT_EQ(focused(), "Left") << "first in drawing order, whichever way the push";
  EXPECT_EQ(ringParent(), "Left");
  push(1, 0);
  EXPECT_EQ(focused(), "Middle");
  push(1, 0);
  EXPECT_EQ(focused(), "Right") << "10 units lower still counts as that way";
  push(1, 0);
  EXPECT_EQ(focused(), "Right") << "the locked button is passed over, and nothing else is that way";
  push(0, -1);
  EXPECT_EQ(focused(), "Below");
  EXPECT_EQ(ringParent(), "Below");
  push(0, 1);
  EXPECT_EQ(focused(), "Middle") << "the nearest above, counting the distance across twice";
}

TEST_F(FocusScene, APanelShownOverTheScreenTakesTheFocusAndGivesItBack) {
  push(1, 0);
  push(1, 0);
  EXPECT_EQ(focused(), "Middle");
  engine.find("Panel")->setActive(true);
  frames(1);
  EXPECT_EQ(focused(), "Close") << "the buttons under the backdrop cannot be reached";
  push(0, 1);
  EXPECT_EQ(focused(), "Close");
  engine.find("Panel")->setActive(false);
  frames(1);
  EXPECT_EQ(focused(), "Below") << "the reachable button nearest to where the focus was";
}

TEST_F(FocusScene, AHeldPushMovesAgainAfterTheDelayAndThePressClicksTheFocusedButton) {
  input.setMovement({1, 0});
  frames(1);
  EXPECT_EQ(focused(), "Left");
  frames(26);  // 0.45 s held
  EXPECT_EQ(focused(), "Left");
  frames(2);
  EXPECT_EQ(focused(), "Middle");
  input.setMovement({});
  frames(1);
  input.press("A");
  frames(1);
  EXPECT_TRUE(engine.find("MiddleMark")->activeSelf()) << "the click is delivered in the next frame";
  frames(1);
  EXPECT_FALSE(engine.find("MiddleMark")->activeSelf());
  EXPECT_TRUE(engine.find("LeftMark")->activeSelf());
}

TEST_F(FocusScene, ADirectionHeldAsTheScreenOpensMovesNothingUntilLetGo) {
  // Walking up to a screen with a key held: the screen opens under the held key.
  engine.find("Navigator")->setActive(false);
  input.setMovement({0, 1});
  frames(1);
  engine.find("Navigator")->setActive(true);
  frames(40);
  EXPECT_EQ(focused(), "none");
  EXPECT_EQ(ringParent(), "hidden");
  input.setMovement({});
  frames(1);
  push(0, 1);
  EXPECT_EQ(focused(), "Left") << "a new push shows the focus";
}

TEST_F(FocusScene, AShortcutPressedWhileTheFocusShowsTakesItToItsButton) {
  input.press("Digit2");
  frames(2);
  EXPECT_FALSE(engine.find("MiddleMark")->activeSelf()) << "the shortcut clicks";
  EXPECT_EQ(ringParent(), "hidden") << "and shows no focus of its own";
  push(0, 1);
  ASSERT_EQ(focused(), "Left");
  input.press("Digit3");
  frames(1);
  EXPECT_EQ(focused(), "Right");
  EXPECT_EQ(ringParent(), "Right");
  input.press("Digit2");
  frames(1);
  EXPECT_EQ(focused(), "Middle");
  input.press("Digit4");
  frames(1);
  EXPECT_EQ(focused(), "Middle") << "a disabled shortcut clicks nothing, so it takes no focus";
}

}  // namespace
