// Pausing on focus loss: what the window does as the focus goes and comes back (a table of
// sequences), and on the game's level fixture that losing the focus mid-level opens the pause screen,
// that focus back leaves it up, and that elsewhere the game stands still and resumes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/level_focus.h"
#include "core/game_manager.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/standard_systems.h"
#include "platform/scene/scene_build.h"
#include "platform/scene/scene_loader.h"
#include "render/settings/focus_pause.h"

namespace {

using Act = hd::FocusPause::Act;

TEST(FocusPause, FocusBackResumesOnlyWhatFocusLossStopped) {
  struct Step {
    bool lost;  // else gained
    bool enabled = true, levelPlaying = false;
    Act act;
    bool standingStill;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"in a level: its pause screen, and it stays up", {{true, true, true, Act::PauseLevel, false}, {false, true, false, Act::Nothing, false}}},
      {"elsewhere: stand still, then resume", {{true, true, false, Act::StandStill, true}, {false, true, false, Act::Resume, false}}},
      {"setting off: nothing either way", {{true, false, true, Act::Nothing, false}, {true, false, false, Act::Nothing, false},
                                           {false, false, false, Act::Nothing, false}}},
      {"focus gained first: nothing to resume", {{false, true, false, Act::Nothing, false}}},
      {"lost twice, resumed once", {{true, true, false, Act::StandStill, true}, {true, true, true, Act::Nothing, true},
                                    {false, true, false, Act::Resume, false}, {false, true, false, Act::Nothing, false}}},
      {"again after a resume", {{true, true, false, Act::StandStill, true}, {false, true, false, Act::Resume, false},
                                {true, true, true, Act::PauseLevel, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hd::FocusPause focus;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& s = c.steps[i];
      EXPECT_EQ(s.lost ? focus.focusLost(s.enabled, s.levelPlaying) : focus.focusGained(), s.act);
      EXPECT_EQ(focus.standingStill(), s.standingStill);
    }
  }
}

// The level flow fixture of the scenario content, with an empty "Mainmenu".
struct LevelFocus : ::testing::Test {
  hd::Engine engine;
  std::shared_ptr<hd::CodeSceneProvider> code = std::make_shared<hd::CodeSceneProvider>();

  LevelFocus() {
    game::registerGameTypes();
    game::resetGameStatics();
    std::string error;
    EXPECT_TRUE(hd::setUpEngine(engine, hd::EngineSetup{HOMEDAY_SOURCE_DIR "/tests/scenarios/content", {}, true, nullptr}, error))
        << error;
    code->add("Mainmenu", [](hd::SceneBuild& b) { b.create("Menu"); });
    engine.scenes().addProvider(code);
  }
  ~LevelFocus() override { game::resetGameStatics(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(1.0 / 60);
  }
  game::GameManager& manager() { return *game::GameManager::Instance; }
};

TEST_F(LevelFocus, LosingTheFocusMidLevelOpensThePauseScreenAndFocusBackLeavesItUp) {
  ASSERT_TRUE(engine.scenes().loadNow("LevelRun"));
  frames(1);
  EXPECT_FALSE(hd::levelPlaying(engine));  // the objective screen is up
  manager().Init();
  frames(2);
  ASSERT_TRUE(hd::levelPlaying(engine));

  hd::FocusPause focus;
  ASSERT_EQ(focus.focusLost(true, hd::levelPlaying(engine)), Act::PauseLevel);
  hd::pauseLevel(engine);
  frames(1);
  EXPECT_TRUE(manager().PauseScreen->activeSelf());
  EXPECT_EQ(engine.timeScale(), 0.0);
  EXPECT_FALSE(hd::levelPlaying(engine));
  EXPECT_EQ(focus.focusGained(), Act::Nothing);
  frames(1);
  EXPECT_TRUE(manager().PauseScreen->activeSelf());

  // Lost again with the pause screen up: the game stands still, and only that is undone.
  EXPECT_EQ(focus.focusLost(true, hd::levelPlaying(engine)), Act::StandStill);
  EXPECT_EQ(focus.focusGained(), Act::Resume);
  EXPECT_TRUE(manager().PauseScreen->activeSelf());

  manager().ResumeLevel();
  frames(1);
  EXPECT_TRUE(hd::levelPlaying(engine));
  hd::pauseLevel(engine);  // a second call while paused does nothing more
  hd::pauseLevel(engine);
  EXPECT_TRUE(manager().PauseScreen->activeSelf());
}

}  // namespace
