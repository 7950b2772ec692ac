// The main menu on the game's own content: the level buttons from the stored progress, the chosen
// level, the switches and the sound of the press that flips them, what the menu restores as it
// starts, the links, the unlock offer and the exit panel; and the level grid against the gameplay
// scene it counts.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../game_content_engine.h"
#include "../scene_fixture.h"
#include "core/data_holder.h"
#include "core/game_manager.h"
#include "frontend/level_grid.h"
#include "frontend/mainmenu_handler.h"
#include "frontend/menu_links.h"
#include "frontend/sounds_controller.h"
#include "platform/audio/audio_silent_device.h"
#include "platform/audio/audio_system.h"
#include "platform/core/scene_object.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_validator.h"
#include "platform/services/app_config.h"
#include "platform/services/application.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"

namespace {

using game::DataHolder;
using game::MainmenuHandler;

// Drives the real main menu scene in a headless engine and checks what a player would see, hear or
// trigger. The Menu fixture loads the game's content, presses buttons by object path and reads
// results back from the scene, the preference store, the log, the recorded links and the silent
// audio device. Stored values and static switches have to be set before start(), because the menu
// takes its first look from them as it loads. A press takes effect only when a frame runs. The
// later tests leave the fixture's scene aside and check the link builders, a hand-built level grid
// and the content validator directly.
constexpr double kFrame = 1.0 / 60;

struct Menu {
  gametest::GameContentEngine g;

  // Uses EXPECT because GoogleTest's fatal assertions cannot be used in a constructor. A failed
  // set-up is reported with its reason, but the test body still runs.
  Menu() { EXPECT_TRUE(g.setUp()) << g.error; }
  // The body runs before g is destroyed, so the statics are cleared while the engine still exists,
  // and the next test begins from their defaults.
  ~Menu() { game::resetGameStatics(); }

  // A failed ASSERT returns from this method only, so the caller's body carries on after a failed
  // load. The one frame lets the loaded scene take its first step before a test looks at it.
  void start() {
    ASSERT_TRUE(g.engine.scenes().loadNow("Mainmenu"));
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) g.engine.runFrame(kFrame);
  }
  // Returns a reference, so a missing object is raised as an exception, which GoogleTest reports
  // as a failure of the running test. Objects that are switched off are found too: the tests read
  // activeSelf() of closed screens through it.
  hd::SceneObject& at(const std::string& path) {
    hd::ObjectRef o = g.engine.find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  hd::SceneObject& level(int i) { return at("Canvas/LevelsScreen/Grid/Level" + std::to_string(i)); }
  /// Clicks the button at `path` and runs the frame that delivers it.
  void click(const std::string& path) {
    at(path).getComponent<hd::Button>()->click();
    frames(1);
  }
  // Valid only after start(), since Instance is dereferenced without a check.
  MainmenuHandler& menu() { return *MainmenuHandler::Instance; }
  /// The one-shot clips the audio device was given at the last frame (the music left out).
  std::vector<std::string> effects() {
    std::vector<std::string> out;
    auto* audio = g.engine.findSystem<hd::AudioSystem>();
    for (const hd::AudioVoice& v : static_cast<const hd::SilentAudioDevice&>(audio->device()).voices())
      if (!v.loop) out.push_back(v.clip->name);
    return out;
  }
  // The recorder keeps adding to its list, so a test that follows several links sees them all, in
  // the order they were pressed.
  std::vector<std::string> opened() {
    return static_cast<hd::RecordingUrlOpener&>(g.engine.app().opener()).opened();
  }
  // Matches any part of a line's text and ignores its level, so an expected text may leave out
  // what surrounds it.
  bool logged(const std::string& text) {
    for (const hd::LogLine& l : g.log->lines())
      if (l.text.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(MainMenu, TheGridHasOneButtonPerLevelOfTheGameplayScene) {
  Menu m;
  m.start();
  // The count is copied now because loading Gameplay replaces the menu scene that owns the
  // buttons.
  const size_t buttons = m.menu().LevelButtons.size();
  ASSERT_TRUE(m.g.engine.scenes().loadNow("Gameplay"));
  ASSERT_TRUE(game::GameManager::Instance);
  EXPECT_EQ(buttons, game::GameManager::Instance->Gamelevels.size());
  // Other tests address Level0 to Level2 by name, so the game's content must have at least three
  // levels.
  EXPECT_GE(buttons, 3u);
}

// Each row gets its own engine, so no key from one row can open a level in the next. A level is
// open when its index is at most unlockedLevels or when its own video key is 1.
TEST(MainMenu, EachLevelButtonIsOpenOrLockedFromTheStoredProgress) {
  const struct {
    const char* what;
    std::optional<int> unlockedLevels;
    std::vector<std::pair<int, int>> videoKeys;  // level, stored value
    std::set<int> open;  // {-1}: every level
  } cases[] = {
      {"a fresh install opens only the first level", std::nullopt, {}, {0}},
      {"unlockedLevels 1 opens the first two", 1, {}, {0, 1}},
      {"a video key opens a later level on its own", 0, {{2, 1}}, {0, 2}},
      {"a video key of 0 opens nothing", 0, {{1, 0}, {2, 0}}, {0}},
      {"a video key within the opened levels changes nothing", 2, {{1, 1}}, {0, 1, 2}},
      {"unlockedLevels past the last level opens them all", 99, {}, {-1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Menu m;
    // A missing value leaves the key unwritten, which keeps the fresh install apart from a stored
    // 0.
    if (c.unlockedLevels) m.g.engine.prefs().setInt("unlockedLevels", *c.unlockedLevels);
    for (auto [level, value] : c.videoKeys) m.g.engine.prefs().setInt("LevelunlockedByVideo" + std::to_string(level), value);
    m.start();
    const int levels = static_cast<int>(m.menu().LevelButtons.size());
    ASSERT_GE(levels, 3);
    for (int i = 0; i < levels; ++i) {
      SCOPED_TRACE("level " + std::to_string(i));
      // With unlockedLevels 1 the open set is {0, 1}: level 2 is not in it and neither is -1, so
      // it must be locked. The set {-1} makes this true for every index.
      const bool open = c.open.count(i) > 0 || c.open.count(-1) > 0;
      hd::SceneObject& button = m.level(i);
      EXPECT_EQ(button.getComponent<hd::Button>()->interactable, open);
      // The order of the children matters: the first is the open look and the second the locked
      // one, and exactly one of them is on.
      EXPECT_EQ(button.children().at(0)->activeSelf(), open);
      EXPECT_EQ(button.children().at(1)->activeSelf(), !open);
    }
  }
}

TEST(MainMenu, OnlyTheLastChosenLevelShowsTheSelectedLookAndIsTheOneToPlay) {
  Menu m;
  // Opens levels 0 to 2, so that both levels pressed below accept the press.
  m.g.engine.prefs().setInt("unlockedLevels", 2);
  m.start();
  m.click("Canvas/MainmenuScreen/Play");
  m.click("Canvas/LevelsScreen/Grid/Level1");
  // The second choice must also take the chosen sprite away from Level1, which the loop below
  // checks.
  m.click("Canvas/LevelsScreen/Grid/Level2");
  EXPECT_EQ(DataHolder::currentlevel, 2);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(m.level(i).getComponent<hd::Image>()->sprite, i == 2 ? "ui/level_chosen" : "ui/level") << i;
}

// A SoundFx of 1 means effects are off. The sound controller reads the switch once a frame, so the
// press that flips it is still judged by the state before the flip: heard when turning off, silent
// when turning on.
TEST(MainMenu, TheSoundSwitchIsHeardWhenItTurnsEffectsOffAndSilentWhenItTurnsThemOn) {
  Menu m;
  m.start();
  // The first child of the switch is its off mark, which is shown while effects are off.
  hd::SceneObject& offMark = *m.at("Canvas/MainmenuScreen/Controls/Sound").children().at(0);
  EXPECT_FALSE(offMark.activeSelf());

  m.click("Canvas/MainmenuScreen/Controls/Sound");
  EXPECT_EQ(DataHolder::SoundFx, 1);
  EXPECT_TRUE(offMark.activeSelf());
  EXPECT_EQ(m.effects(), std::vector<std::string>{"special_button"}) << "the press that turns effects off still sounds";
  // Half a second of frames. Without them the switch's own sound could still be among the voices
  // and spoil the check after the next press.
  m.frames(30);  // the sound has played out
  m.click("Canvas/MainmenuScreen/Play");
  EXPECT_EQ(m.effects(), std::vector<std::string>{}) << "effects are off";

  m.click("Canvas/LevelsScreen/Back");
  m.click("Canvas/MainmenuScreen/Controls/Sound");
  EXPECT_EQ(DataHolder::SoundFx, 0);
  EXPECT_FALSE(offMark.activeSelf());
  EXPECT_EQ(m.effects(), std::vector<std::string>{}) << "the press that turns effects on is silent";
  // Gives the controller a full frame after the flip to read the switch, so the next press is
  // heard.
  m.frames(1);
  m.click("Canvas/MainmenuScreen/Controls/Rate");
  // An ordinary button has a different clip from the switch, which plays special_button.
  EXPECT_EQ(m.effects(), std::vector<std::string>{"button_click"});
}

TEST(MainMenu, BackInTheMenuWithMusicOffTheSwitchShowsItAndOnePressTurnsMusicOn) {
  Menu m;
  // Set before start(), as if the player had turned music off earlier: the static outlives the
  // scene, and the mark must show it from the first frame. Had the menu ignored it, the first
  // press would turn music off instead of on.
  DataHolder::MusicFx = 1;
  m.start();
  hd::SceneObject& offMark = *m.at("Canvas/MainmenuScreen/Controls/Music").children().at(0);
  EXPECT_TRUE(offMark.activeSelf());
  m.click("Canvas/MainmenuScreen/Controls/Music");
  EXPECT_EQ(DataHolder::MusicFx, 0);
  EXPECT_FALSE(offMark.activeSelf());
  EXPECT_TRUE(m.logged("Music count :0"));
}

TEST(MainMenu, StartingItUndoesThePauseOfTheLevelItWasEnteredFrom) {
  Menu m;
  // Time scale and audio pause belong to the engine rather than to a scene, so loading another
  // scene does not clear them; the menu has to do it as it starts.
  m.g.engine.setTimeScale(0.0);
  m.g.engine.findSystem<hd::AudioSystem>()->setPaused(true);
  m.start();
  EXPECT_EQ(m.g.engine.timeScale(), 1.0);
  EXPECT_FALSE(m.g.engine.findSystem<hd::AudioSystem>()->paused());
  EXPECT_EQ(m.g.engine.app().sleepTimeout(), hd::Application::kNeverSleep);
  // The clip name shows that the menu has also asked for its own music.
  EXPECT_EQ(game::SoundsController::Instance->MusicPlayer->clipName(), "menu_music");
}

TEST(MainMenu, TheLinksOpenTheStorePagesAndThePrivacyPageOfTheSettings) {
  Menu m;
  m.start();
  m.click("Canvas/MainmenuScreen/Controls/Rate");
  m.click("Canvas/MainmenuScreen/Controls/MoreGames");
  m.click("Canvas/MainmenuScreen/Controls/Privacy");
  // The comparison covers the order and the number of links, so a press that opened two pages or
  // none would fail too.
  EXPECT_EQ(m.opened(), (std::vector<std::string>{
                            "https://store.homeday.example/apps/details?id=com.homeday.game",
                            "https://store.homeday.example/store/apps/developer?id=Homeday%20Studio",
                            "https://homeday.example/privacy.html",
                        }));
}

// Needs no engine: the link builders depend on the config alone. With only the identifier and the
// web base set, the store page falls back to the market scheme and the other two links are empty
// strings.
TEST(MainMenu, LinksWithoutTheirSettingAreEmpty) {
  hd::AppConfig config;
  config.identifier = "com.homeday.game";
  config.marketWebBase = "https://store.homeday.example/apps/";
  EXPECT_EQ(game::storePageLink(config), "market://details?id=com.homeday.game");
  EXPECT_EQ(game::moreGamesLink(config), "");
  EXPECT_EQ(game::privacyLink(config), "");
  // Holds a space, an underscore, a hyphen and a dot. Only the space is escaped, as %20; the other
  // three stay as they are.
  config.storeAccount = "Home day_Studio-2.0";
  EXPECT_EQ(game::moreGamesLink(config), "https://store.homeday.example/store/apps/developer?id=Home%20day_Studio-2.0");
}

TEST(MainMenu, AVideoWatchedToTheEndOpensTheOfferedLevelAtOnceAndOneNotWatchedLeavesItLocked) {
  Menu m;
  m.start();
  m.click("Canvas/MainmenuScreen/Play");
  // The press goes to the Locked child, which is a button of its own, because the level's main
  // button does not accept presses while the level is locked.
  m.click("Canvas/LevelsScreen/Grid/Level2/Locked");
  EXPECT_TRUE(m.at("Canvas/UnlockLevelScreen").activeSelf());
  m.click("Canvas/UnlockLevelScreen/Panel/Watch");
  // The key is spelled this way in the store. The stored value tells which kind of reward the
  // video was watched for.
  EXPECT_EQ(m.g.engine.prefs().getString("RewadedVideoType", ""), "UnlockLevel");
  // Time passing is not enough: without the reward call the offer stays up and the level stays
  // locked.
  m.frames(5);
  EXPECT_TRUE(m.at("Canvas/UnlockLevelScreen").activeSelf()) << "no reward, no change";
  EXPECT_FALSE(m.level(2).getComponent<hd::Button>()->interactable);

  // Takes no level number, so the menu must remember which level was offered. It updates the
  // store, the panel and the button at once; no frame runs before the checks.
  m.menu().VideoUnlocklevel();  // what the ads service calls for a video watched to the end
  EXPECT_EQ(m.g.engine.prefs().getInt("LevelunlockedByVideo2", 0), 1);
  EXPECT_FALSE(m.at("Canvas/UnlockLevelScreen").activeSelf());
  EXPECT_TRUE(m.level(2).getComponent<hd::Button>()->interactable);
  EXPECT_TRUE(m.level(2).children().at(0)->activeSelf());
  // A video opens its own level only, so the level below it stays locked.
  EXPECT_FALSE(m.level(1).getComponent<hd::Button>()->interactable);

  m.click("Canvas/LevelsScreen/Grid/Level1/Locked");
  m.click("Canvas/UnlockLevelScreen/Panel/Close");
  EXPECT_FALSE(m.at("Canvas/UnlockLevelScreen").activeSelf());
  // Closing the offer for level 1 must leave no key that would open it at the next start.
  EXPECT_EQ(m.g.engine.prefs().getInt("LevelunlockedByVideo1", 0), 0);
}

TEST(MainMenu, TheExitPanelAsksAndOnlyQuitQuits) {
  Menu m;
  m.start();
  m.click("Canvas/MainmenuScreen/Exit");
  EXPECT_TRUE(m.at("Canvas/ExitScreen").activeSelf());
  m.click("Canvas/ExitScreen/Panel/Stay");
  EXPECT_FALSE(m.at("Canvas/ExitScreen").activeSelf());
  // Staying must not leave a quit request behind, which is why it is checked before Quit is
  // pressed.
  EXPECT_FALSE(m.g.engine.app().quitRequested());
  m.click("Canvas/MainmenuScreen/Exit");
  m.click("Canvas/ExitScreen/Panel/Quit");
  EXPECT_TRUE(m.g.engine.app().quitRequested());
}

TEST(MainMenu, AGridWhoseLevelSceneCannotBeCountedIsOneErrorLineAndNoButtons) {
  // The first scene exists but has no GameManager to count from; the second is not in the build at
  // all. Each has its own message.
  const struct {
    const char* scene;
    const char* error;
  } cases[] = {
      {"Splash", "LevelGrid.onCreate: cannot count the levels of 'Splash': it has no GameManager"},
      {"Nowhere", "LevelGrid.onCreate: cannot count the levels of 'Nowhere': no scene of that name is in the build"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    Menu m;
    ASSERT_TRUE(m.g.engine.scenes().loadNow("Splash"));
    hd::ObjectRef holder = m.g.engine.createObject("Holder");
    // The object is off while its components are added and wired, so that LevelGrid.onCreate does
    // not run before handler, container and levelScene are set. Switching it on below is what
    // starts the grid.
    holder->setActive(false);
    auto handler = holder->addComponent<MainmenuHandler>();
    auto grid = holder->addComponent<game::LevelGrid>();
    grid->handler = handler;
    grid->container = m.g.engine.createObject("Area");
    grid->levelScene = c.scene;
    holder->setActive(true);
    EXPECT_TRUE(m.logged(c.error));
    EXPECT_TRUE(handler->LevelButtons.empty());
    EXPECT_TRUE(grid->container->children().empty());
  }
}

TEST(MainMenu, TheValidatorWantsTheGridsHandlerContainerAndSceneAndNoButtonsWrittenBesideIt) {
  // The types are registered by hand because no engine is set up here, and the validator looks
  // components up by their type names.
  hd::registerPlatformTypes();
  game::registerGameTypes();
  scenetest::TempContent content;
  // Menu leaves out the container, names an empty scene and lists a button of its own; Other
  // leaves out the handler. The object Old exists, so the references to it resolve and add no
  // problem. Other's absent levelScene is not reported, unlike the empty one written on Menu.
  content.write("scenes/menu.json", R"({ "scene": "Menu", "objects": [
      { "id": "menu", "name": "Menu", "components": [
          { "type": "MainmenuHandler", "LevelButtons": ["#old"] },
          { "type": "LevelGrid", "handler": "#menu.MainmenuHandler", "levelScene": "" } ] },
      { "name": "Other", "components": [ { "type": "LevelGrid", "container": "#old" } ] },
      { "id": "old", "name": "Old" } ] })");
  std::vector<std::string> problems;
  for (const hd::ValidationProblem& p : hd::validateContent(content.root()).problems) problems.push_back(p.text());
  // An exact comparison, so an extra problem or a different order fails as well.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/menu.json: Menu: LevelGrid.container: not set: the grid makes its buttons under that object",
                          "scenes/menu.json: Menu: LevelGrid.levelScene: names no scene: the grid makes one button per "
                          "level of that scene",
                          "scenes/menu.json: Menu: MainmenuHandler.LevelButtons: written beside the LevelGrid that makes "
                          "them: the grid's buttons replace these",
                          "scenes/menu.json: Other: LevelGrid.handler: not set: the grid makes the level buttons of that "
                          "MainmenuHandler",
                      }));
}

}  // namespace
