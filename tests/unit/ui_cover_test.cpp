// What covers a UI control: a visible image drawn later, over the point, and not inside the control;
// and a button's shortcut doing nothing while a panel is shown over the button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/virtual_input.h"
#include "platform/platform_types.h"
#include "platform/ui_pointer_refusal.h"
#include "scene_fixture.h"

namespace {

using ::testing::IsEmpty;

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

struct CoverScene : testing::Test {
  scenetest::SceneEngine s;
  hd::Engine& engine = s.engine;
  hd::VirtualInput& input =
      static_cast<hd::VirtualInput&>(engine.addSystem(std::make_unique<hd::VirtualInput>(engine)));

  void SetUp() override {
    hd::registerPlatformTypes();
    s.content.write("scenes/cover.json", kHud);
    ASSERT_TRUE(engine.scenes().loadNow("Cover"));
    ASSERT_THAT(s.errors(), IsEmpty());
    engine.runFrame(1.0 / 60);
  }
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
  EXPECT_FALSE(engine.find("PausedMark")->activeInHierarchy()) << "the screen over the pause button took the press";

  engine.find("Canvas/Screen")->setActive(false);
  input.press("Back");
  engine.runFrame(1.0 / 60);
  engine.runFrame(1.0 / 60);
  EXPECT_TRUE(engine.find("PausedMark")->activeInHierarchy()) << "with the screen gone the press reaches the button";
}

}  // namespace
