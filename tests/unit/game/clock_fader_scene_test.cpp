// The level clock and the screen fader as a gameplay scene file sets them up with the manager and a
// level: the clock's failure reaches the manager once, and the manager's task changes fade the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../scene_fixture.h"
#include "core/core_rules.h"
#include "core/fade_in_out.h"
#include "core/game_manager.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "core/timer.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_validator.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace {

// One level with 3 s on its clock and two tasks, inactive until the manager starts it. The fader's
// image starts opaque black, so its opening fade is visible, and the clock's text starts as a
// placeholder that shows whether the clock has written to it.
constexpr const char* kLevel = R"({
  "scene": "Gameplay",
  "objects": [
    { "id": "gm", "name": "GameManager", "components": [
      { "type": "GameManager", "Gamelevels": ["#level0.LevelHandler"], "ScreenFader": "#fader.FadeInOut",
        "FailScreen": "#fail" } ] },
    { "id": "clock", "name": "Clock", "components": [
      { "type": "Timer", "TimeText": "#time.Text" } ] },
    { "id": "time", "name": "TimeText", "components": [ { "type": "Text", "text": "--:--" } ] },
    { "id": "fail", "name": "FailScreen", "active": false },
    { "id": "fader", "name": "Fader", "components": [
      { "type": "Image", "color": "#000000" },
      { "type": "FadeInOut", "graphic": "#fader.Image", "FadeIn": "#000000ff", "FadeOut": "#00000000", "time": 0.5 } ] },
    { "id": "level0", "name": "Level0", "active": false, "components": [
      { "type": "LevelHandler", "LevelTime": 3, "_timer": "#clock.Timer",
        "_LevelTask": [ { "Tasks": "#walk" }, { "Tasks": "#walk2" } ] } ],
      "children": [ { "id": "walk", "name": "Walk", "active": false },
                    { "id": "walk2", "name": "Walk2", "active": false } ] }
  ]
})";

// The same colours as the fader's FadeIn and FadeOut in the scene above, for exact comparison.
constexpr hd::Color kBlack{0, 0, 0, 1};
constexpr hd::Color kClear{0, 0, 0, 0};

// Loads the scene above into a fresh engine. The game's statics, such as the Instance references,
// outlive a single engine, so they are reset before loading and again in the destructor, whose
// body runs while the engine still exists.
struct LevelScene {
  scenetest::SceneEngine s;

  LevelScene() {
    hd::registerPlatformTypes();
    game::registerGameTypes();
    game::resetGameStatics();
    s.engine.addSystem(std::make_unique<hd::UiSystem>());
    s.content.write("scenes/gameplay.json", kLevel);
    // ASSERT macros can't be used in a constructor, so a scene that fails to load throws with the
    // logged errors and stops the test here.
    if (!s.engine.scenes().loadNow("Gameplay")) throw std::runtime_error(testing::PrintToString(s.errors()));
  }
  ~LevelScene() { game::resetGameStatics(); }

  void frames(int n) {
    // A quarter second has an exact binary value, so the clock readings and fade colours below can
    // be compared without a tolerance.
    for (int i = 0; i < n; ++i) s.engine.runFrame(0.25);
  }
  int linesWith(const std::string& text) const {
    int n = 0;
    for (auto& line : s.log->lines())
      if (line.text == text) ++n;
    return n;
  }
};

TEST(ClockFaderScene, TheClockWaitsForTheLevelAndFailsItThroughTheManagerOnce) {
  LevelScene l;
  // Two seconds pass before Init, so a clock that ran by itself would already have replaced the
  // placeholder.
  l.frames(8);
  EXPECT_EQ(l.s.get<hd::Text>("TimeText").text(), "--:--") << "the scene starts with the clock stopped";
  EXPECT_EQ(game::Timer::Instance.get(), &l.s.get<game::Timer>("Clock"));

  game::GameManager::Instance->Init();
  l.frames(1);  // the level starts: 3 s on the clock, the first task lets it run, 2.75 left
  EXPECT_EQ(l.s.get<game::Timer>("Clock").TargetTime, 2.75f);
  // The display drops the fraction: 2.75 s left reads 0:02.
  EXPECT_EQ(l.s.get<hd::Text>("TimeText").text(), "0:02");
  // Six frames take off 1.5 s, from 2.75 to 1.25. The seventh reaches 1.0, and that is where the
  // level fails, with 0:01 still on display rather than 0:00.
  l.frames(6);
  EXPECT_EQ(l.linesWith("Level Failed"), 0) << "1.25 s left";
  l.frames(1);  // 1.0 left: the level fails
  EXPECT_EQ(l.linesWith("Level Failed"), 1);
  EXPECT_EQ(l.linesWith("Level Failed !"), 1);
  EXPECT_EQ(l.s.get<hd::Text>("TimeText").text(), "0:01");
  EXPECT_TRUE(l.s.engine.find("FailScreen")->activeInHierarchy());
  // Ten more seconds, far past the end of the clock, to show that the failure isn't reported
  // again.
  l.frames(40);
  EXPECT_EQ(l.linesWith("Level Failed !"), 1) << "the manager hears of the failure once";
  EXPECT_TRUE(l.s.errors().empty()) << testing::PrintToString(l.s.errors());
}

TEST(ClockFaderScene, TheFaderFadesOutAtTheStartAndOnEveryTaskChange) {
  LevelScene l;
  auto& fader = l.s.get<game::FadeInOut>("Fader");
  auto& image = l.s.get<hd::Image>("Fader");
  EXPECT_EQ(fader.FadeIn, kBlack);
  EXPECT_EQ(fader.FadeOut, kClear);
  EXPECT_EQ(fader.time, 0.5f);
  // The opening fade makes no progress in the first frame, so two frames give 0.25 s of the 0.5 s,
  // an alpha of 1 - 0.25 / 0.5 = 0.5, and the third finishes it.
  l.frames(2);
  EXPECT_EQ(image.color, (hd::Color{0, 0, 0, 0.5f})) << "half way through a 0.5 s fade";
  l.frames(1);
  EXPECT_EQ(image.color, kClear);

  game::GameManager::Instance->Init();
  l.frames(1);
  image.color = kBlack;  // covered again, so the next fade out shows
  game::GameManager::Instance->NextTask();
  EXPECT_EQ(image.color, kBlack) << "the fade starts with the task change and runs over the next frames";
  // This fade was started between frames, so the very next frame already counts: half way after
  // one, clear after two.
  l.frames(1);
  EXPECT_EQ(image.color, (hd::Color{0, 0, 0, 0.5f}));
  l.frames(1);
  EXPECT_EQ(image.color, kClear);
  EXPECT_TRUE(l.s.engine.find("Level0/Walk2")->activeInHierarchy()) << "the next task came on meanwhile";
}

// Builds its own small scenes instead of using LevelScene, because one of the names has to make
// the load fail.
TEST(ClockFaderScene, TheCountingDirectionIsWrittenByItsNameAndAnUnknownOneNamesTheEnumeration) {
  hd::registerPlatformTypes();
  game::registerGameTypes();
  game::resetGameStatics();
  for (const char* direction : {"TimeCountDown", "TimerCounter", "CountDown"}) {
    SCOPED_TRACE(direction);
    // A new engine for each name, so no clock from the previous round is left in the scene.
    scenetest::SceneEngine s;
    s.content.write("scenes/clock.json", std::string(R"({ "scene": "Clock", "objects": [
      { "id": "t", "name": "TimeText", "components": [ { "type": "Text" } ] },
      { "name": "Clock", "components": [ { "type": "Timer", "TimeText": "#t.Text", "timerType": ")") +
                                             direction + R"(" } ] } ] })");
    const bool known = std::string(direction) != "CountDown";
    EXPECT_EQ(s.engine.scenes().loadNow("Clock"), known);
    if (known) {
      // Compares two truth values, so one line covers both valid names: the type is TimerCounter
      // exactly when that name was written.
      EXPECT_EQ(game::Timer::Instance->timerType == game::Timer::TimerType::TimerCounter,
                std::string(direction) == "TimerCounter");
    } else {
      EXPECT_EQ(s.errors(), (std::vector<std::string>{"Scene 'Clock' couldn't be loaded: scenes/clock.json: Clock: "
                                                      "Timer.timerType: unknown Timer.TimerType 'CountDown' (one of: TimeCountDown, TimerCounter)"}));
    }
  }
  // The clocks loaded above registered themselves in Timer::Instance, so it is cleared for the
  // next test.
  game::resetGameStatics();
}

TEST(ClockFaderScene, TheValidatorAsksForTheClocksTextAndTheFadersImage) {
  hd::registerPlatformTypes();
  game::registerGameTypes();
  scenetest::TempContent content;
  // Clock is complete, Silent lacks its text, and Blind sets its image to null, which counts as
  // missing. Placed gets its text from the override, so neither it nor the bare timer in its
  // prefab file may be reported.
  content.write("scenes/gameplay.json", R"({ "scene": "Gameplay", "objects": [
    { "id": "t", "name": "TimeText", "components": [ { "type": "Text" } ] },
    { "name": "Clock", "components": [ { "type": "Timer", "TimeText": "#t.Text" } ] },
    { "name": "Silent", "components": [ { "type": "Timer" } ] },
    { "name": "Blind", "components": [ { "type": "FadeInOut", "graphic": null } ] },
    { "prefab": "prefabs/clock.json", "name": "Placed", "override": { "c.Timer": { "TimeText": "#t.Text" } } } ] })");
  content.write("prefabs/clock.json", R"({ "id": "c", "name": "PrefabClock", "components": [ { "type": "Timer" } ] })");
  // A fresh rule set holding just the core rules, so rules for other components can't add to the
  // exact list expected below.
  hd::ValidationRules rules;
  game::addCoreRules(rules);
  std::vector<std::string> problems;
  for (const hd::ValidationProblem& p : hd::validateContent(content.root(), rules).problems)
    problems.push_back(p.text());
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/gameplay.json: Silent: Timer.TimeText: a Timer needs the Text it shows the time in",
                          "scenes/gameplay.json: Blind: FadeInOut.graphic: a FadeInOut needs the Image it tints",
                      }));
}

}  // namespace
