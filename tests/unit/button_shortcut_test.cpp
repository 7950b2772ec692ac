// A button's shortcut: a virtual button read pressed at step 6 clicks the Button on its object, which
// is delivered at step 4 of the next frame under the ordinary refusal rules; and what covers a UI
// control (a visible image drawn later, over the point, not inside it), which keeps a shortcut's press
// from the button as it keeps a click; and a shortcut armed only some time after its panel shows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/virtual_input.h"
#include "platform/core/platform_types.h"
#include "platform/ui/ui_pointer_refusal.h"
#include "scene_fixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each marker is switched off by a click on the button above it: a marker still on means no click.
constexpr const char* kPanels = R"({
  "scene": "Shortcuts",
  "objects": [
    { "id": "open", "name": "Open", "components": [
      { "type": "Button", "onClick": [ { "call": "#kitchen/SetActive", "arg": true } ] },
      { "type": "ButtonShortcut", "buttonName": "Back" } ] },
    { "id": "kitchen", "name": "Kitchen", "active": false, "components": [
      { "type": "Button", "onClick": [ { "call": "#kitchen/SetActive", "arg": false } ] },
      { "type": "ButtonShortcut", "buttonName": "Back" } ] },
    { "name": "Locked", "components": [
      { "type": "Button", "interactable": false, "onClick": [ { "call": "#lockedMark/SetActive", "arg": false } ] },
      { "type": "ButtonShortcut", "buttonName": "Back" } ] },
    { "name": "Frozen", "components": [ { "type": "CanvasGroup", "interactable": false } ], "children": [
      { "name": "Inner", "components": [
        { "type": "Button", "onClick": [ { "call": "#frozenMark/SetActive", "arg": false } ] },
        { "type": "ButtonShortcut", "buttonName": "Back" } ] } ] },
    { "name": "Asleep", "components": [
      { "type": "Button", "onClick": [ { "call": "#asleepMark/SetActive", "arg": false } ] },
      { "type": "ButtonShortcut", "buttonName": "Back", "enabled": false } ] },
    { "name": "Go", "components": [
      { "type": "Button", "onClick": [ { "call": "#goMark/SetActive", "arg": false } ] },
      { "type": "ButtonShortcut", "buttonName": "A" } ] },
    { "name": "Bare", "components": [ { "type": "ButtonShortcut", "buttonName": "Back" } ] },
    { "name": "Unnamed", "components": [ { "type": "Button" }, { "type": "ButtonShortcut" } ] },
    { "id": "lockedMark", "name": "LockedMark" },
    { "id": "frozenMark", "name": "FrozenMark" },
    { "id": "asleepMark", "name": "AsleepMark" },
    { "id": "goMark", "name": "GoMark" }
  ]
})";

// An engine with the virtual input and one scene loaded from `json`, stepped one frame.
struct InputScene : testing::Test {
  scenetest::SceneEngine s;
  hd::Engine& engine = s.engine;
  hd::VirtualInput& input =
      static_cast<hd::VirtualInput&>(engine.addSystem(std::make_unique<hd::VirtualInput>(engine)));

  void load(const char* scene, const char* json) {
    hd::registerPlatformTypes();
    s.content.write(std::string("scenes/") + scene + ".json", json);
    ASSERT_TRUE(engine.scenes().loadNow(scene));
    ASSERT_THAT(s.errors(), IsEmpty());
    engine.runFrame(1.0 / 60);
  }
  bool active(const char* path) { return engine.find(path)->activeInHierarchy(); }
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (auto& l : s.log->lines())
      if (l.level == hd::LogLevel::Warning) out.push_back(hd::formatLogLine(l));
    return out;
  }
};

struct ShortcutScene : InputScene {
  void SetUp() override { load("Shortcuts", kPanels); }
};

TEST_F(ShortcutScene, APressClicksTheButtonAtStep4OfTheNextFrameAndOnlyOnce) {
  EXPECT_THAT(warnings(), ElementsAre("F1 W ButtonShortcut on 'Unnamed' has no buttonName: it clicks nothing"));
  input.press("Back");
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(active("Kitchen")) << "read at step 6 of frame 2, the click waits for frame 3";
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(active("Kitchen")) << "delivered at step 4 of frame 3";
  engine.runFrame(1.0 / 60);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(active("Kitchen")) << "the kitchen's own Back shortcut, on from frame 3, did not see frame 2's press";
  EXPECT_TRUE(active("GoMark")) << "a press of Back is not one of A";
  EXPECT_THAT(warnings(), ElementsAre(testing::_, "F2 W ButtonShortcut on 'Bare' has no Button on its object: 'Back' "
                                                  "clicks nothing"));
}

TEST_F(ShortcutScene, ARefusedClickOrADisabledShortcutDoesNothing) {
  input.press("Back");
  input.press("A");
  engine.runFrame(1.0 / 60);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(active("Kitchen"));
  EXPECT_FALSE(active("GoMark"));
  EXPECT_TRUE(active("LockedMark")) << "not interactable";
  EXPECT_TRUE(active("FrozenMark")) << "under a non-interactable canvas group";
  EXPECT_TRUE(active("AsleepMark")) << "a disabled shortcut";

  // Refused at delivery, not when read: the kitchen's Back is read, then the kitchen goes inactive.
  input.press("Back");
  engine.runFrame(1.0 / 60);
  engine.find("Kitchen")->setActive(false);
  engine.find("Open")->setActive(false);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(active("Kitchen"));
  engine.find("Kitchen")->setActive(true);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(active("Kitchen")) << "the refused click was dropped, not kept for later";
}

// A panel whose button is armed 0.5 s after the panel is shown; the button switches ArmedMark off.
constexpr const char* kArmed = R"({
  "scene": "Armed",
  "objects": [
    { "name": "Panel", "active": false, "children": [
      { "name": "Next", "components": [
        { "type": "Button", "onClick": [ { "call": "#armedMark/SetActive", "arg": false } ] },
        { "type": "ButtonShortcut", "buttonName": "A", "armSeconds": 0.5 } ] } ] },
    { "id": "armedMark", "name": "ArmedMark" }
  ]
})";

struct ArmedScene : InputScene {
  void SetUp() override { load("Armed", kArmed); }
  // Presses A, then runs the frame that reads it and the one that delivers its click.
  void pressA() {
    input.press("A");
    engine.runFrame(1.0 / 60);
    engine.runFrame(1.0 / 60);
  }
};

TEST_F(ArmedScene, APressWithinArmSecondsOfThePanelShowingDoesNothingAndALaterOneClicks) {
  for (int i = 0; i < 60; ++i) engine.runFrame(1.0 / 60);  // a second of play before the panel shows
  engine.setTimeScale(0.0);                                // the game stands still under an end screen
  engine.find("Panel")->setActive(true);
  engine.runFrame(1.0 / 60);
  pressA();
  EXPECT_TRUE(active("ArmedMark")) << "pressed 3 frames after the panel showed";
  for (int i = 0; i < 30; ++i) engine.runFrame(1.0 / 60);
  pressA();
  EXPECT_FALSE(active("ArmedMark")) << "pressed 0.5 s after, in unscaled time";

  // Shown again, it is armed again from that moment.
  engine.find("ArmedMark")->setActive(true);
  engine.find("Panel")->setActive(false);
  engine.runFrame(1.0 / 60);
  engine.find("Panel")->setActive(true);
  pressA();
  EXPECT_TRUE(active("ArmedMark")) << "a press right after the panel showed a second time";
}

// A HUD pause button in the top right corner (its own icon on it), under it a backdrop drawn first,
// and over it panels, each switched on by one case. The pause button's click switches PausedMark on.
constexpr const char* kHud = R"({
  "scene": "Cover",
  "objects": [
    { "name": "Canvas", "components": [ { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
      "children": [
      { "name": "Backdrop", "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 1] } ] },
      { "name": "Hud", "components": [ { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
        "children": [
        { "name": "Pause", "components": [
          { "type": "Rect", "anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-70, -70], "sizeDelta": [100, 100] },
          { "type": "Image" },
          { "type": "Button", "onClick": [ { "call": "#paused/SetActive", "arg": true } ] },
          { "type": "ButtonShortcut", "buttonName": "Back" } ],
          "children": [
          { "name": "Icon", "components": [
            { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Image", "color": [1, 1, 1, 1] } ] } ] } ] },
      { "name": "Screen", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0.7] } ] },
      { "name": "Clear", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [0, 0, 0, 0] } ] },
      { "name": "Hidden", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "CanvasGroup", "alpha": 0 } ],
        "children": [
        { "name": "Panel", "components": [
          { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image" } ] } ] },
      { "name": "Corner", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [200, 200] },
        { "type": "Image" } ] },
      { "name": "Caption", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Text", "text": "Paused" } ] },
      { "name": "Unlit", "active": false, "components": [
        { "type": "Rect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "enabled": false } ] } ] },
    { "id": "paused", "name": "PausedMark", "active": false }
  ]
})";

struct CoverScene : InputScene {
  void SetUp() override { load("Cover", kHud); }
  const hd::SceneObject& pause() { return *engine.find("Canvas/Hud/Pause"); }
  // The pause button's middle on the reference screen: 70 units in from the top right corner.
  std::string coverOfPause() {
    const hd::SceneObject* cover = hd::uiCoverAt(engine, pause(), {1210, 650}, hd::kUiReferenceScreen);
    return cover ? cover->path() : "";
  }
};

TEST_F(CoverScene, OnlyAVisibleImageDrawnLaterOverThePointCoversIt) {
  struct Case {
    const char* shown;
    const char* cover;
  };
  const Case cases[] = {
      {"", ""},  // the backdrop is drawn before the button, its own icon is inside it
      {"Canvas/Screen", "Canvas/Screen"},
      {"Canvas/Clear", ""},           // fully transparent: a finished fade
      {"Canvas/Hidden", ""},          // under a canvas group at alpha 0
      {"Canvas/Corner", ""},          // elsewhere on the screen
      {"Canvas/Caption", ""},         // a text, no image
      {"Canvas/Unlit", ""},           // its image disabled
  };
  for (const Case& c : cases) {
    hd::SceneObject* shown = *c.shown ? engine.find(c.shown).get() : nullptr;
    if (shown) shown->setActive(true);
    EXPECT_EQ(coverOfPause(), c.cover) << "with " << (*c.shown ? c.shown : "nothing") << " shown";
    if (shown) shown->setActive(false);
  }
  EXPECT_EQ(hd::uiCoverAt(engine, pause(), {1210, 650}, {0, 0, 960, 720}), nullptr) << "a 4:3 screen";
  engine.find("Canvas/Screen")->setActive(true);
  EXPECT_NE(hd::uiCoverAt(engine, pause(), {890, 650}, {0, 0, 960, 720}), nullptr) << "a full-screen panel at 4:3";
}

TEST_F(CoverScene, AShortcutDoesNothingWhileAPanelIsShownOverItsButton) {
  engine.find("Canvas/Screen")->setActive(true);
  input.press("Back");
  engine.runFrame(1.0 / 60);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(active("PausedMark")) << "the screen over the pause button took the press";

  engine.find("Canvas/Screen")->setActive(false);
  input.press("Back");
  engine.runFrame(1.0 / 60);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(active("PausedMark")) << "with the screen gone the press reaches the button";
}

}  // namespace
