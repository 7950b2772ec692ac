// A button's shortcut: a virtual button read pressed at step 6 clicks the Button on its object, which
// is delivered at step 4 of the next frame under the ordinary refusal rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/packages/virtual_input.h"
#include "platform/platform_types.h"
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

struct ShortcutScene : testing::Test {
  scenetest::SceneEngine s;
  hd::Engine& engine = s.engine;
  hd::VirtualInput& input =
      static_cast<hd::VirtualInput&>(engine.addSystem(std::make_unique<hd::VirtualInput>(engine)));

  void SetUp() override {
    hd::registerPlatformTypes();
    s.content.write("scenes/shortcuts.json", kPanels);
    ASSERT_TRUE(engine.scenes().loadNow("Shortcuts"));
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

}  // namespace
