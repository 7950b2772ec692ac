// A session played in the window with --record, under the virtual X server (synthetic SDL key and
// mouse events through the frame hook, a second window taking the focus), from the menu into a level
// and back, replayed headless with `homeday run`: the replay writes the session's debug lines, frame
// for frame, and ends with the same progress (the recording's own expect-pref lines hold).
#include <SDL.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_options.h"
#include "app/scenario_command.h"
#include "app/window_game.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/preferences.h"
#include "platform/text/log.h"
#include "platform/services/temp_folder.h"
#include "platform/packages/focus_navigator.h"
#include "render/ui/ad_overlay.h"
#include "render/ui/ui_layout.h"
#include "window_session.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> readLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void pushKey(Uint32 type, SDL_Scancode key) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = key;
  e.key.keysym.sym = SDL_GetKeyFromScancode(key);
  SDL_PushEvent(&e);
}

// A left press at the middle of `rect` (drawable pixels, y up), in window units as SDL reports it.
void pushClickAt(const hd::PixelRect& rect) {
  int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window, &width, &height);
  const float sx = static_cast<float>(width) / static_cast<float>(windowWidth);
  const float sy = static_cast<float>(height) / static_cast<float>(windowHeight);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>((rect.x + rect.width / 2) / sx);
  e.button.y = static_cast<int>((static_cast<float>(height) - (rect.y + rect.height / 2)) / sy);
  SDL_PushEvent(&e);
}

// A left press on the button at `path`; false when that button is not on screen now.
bool pushClick(const hd::UiFrame& shown, const std::string& path) {
  for (const hd::UiButtonTarget& t : shown.buttons) {
    if (t.button->object().path() != path) continue;
    pushClickAt(t.rect);
    return true;
  }
  return false;
}

// A press on the close control of the ad on screen; false when none is shown (or it cannot be closed
// yet: its countdown runs).
bool pushAdClose(hd::Engine& engine, const hd::UiFrame& shown) {
  const hd::AdOverlayFrame ads = hd::layOutAdOverlay(engine, shown.screen);
  for (const hd::AdOverlayTarget& t : ads.targets)
    if (t.action == hd::AdOverlayAction::Close) {
      pushClickAt(t.rect);
      return true;
    }
  return false;
}

bool adShown(hd::Engine& engine, const hd::UiFrame& shown) { return hd::layOutAdOverlay(engine, shown.screen).covering; }

// The mouse moved while the game holds the pointer (SDL's relative mode reports how far).
void pushMouseMove(int dx, int dy) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  SDL_PushEvent(&e);
}

bool activeAt(hd::Engine& engine, const char* path) {
  hd::ObjectRef o = engine.find(path);
  return o && o->activeInHierarchy();
}

// Another window of the desktop takes the focus from the game's (a chat window popping up) and gives
// it back when it goes.
class OtherWindow {
 public:
  void takeFocus() {
    game_ = SDL_GL_GetCurrentWindow();
    other_ = SDL_CreateWindow("other", 400, 300, 64, 64, SDL_WINDOW_SHOWN);
    if (other_) SDL_SetWindowInputFocus(other_);
  }
  void giveBack() {
    if (other_) SDL_DestroyWindow(other_);
    other_ = nullptr;
    if (game_) SDL_SetWindowInputFocus(game_);
  }
  ~OtherWindow() {
    if (other_) SDL_DestroyWindow(other_);
  }

 private:
  SDL_Window* game_ = nullptr;
  SDL_Window* other_ = nullptr;
};

TEST(RecordedSession, ReplaysHeadlessToTheSameDebugLinesAndProgress) {
  hd::TempFolder tmp("homeday-record");
  ASSERT_TRUE(tmp.ok());
  // No sound card: its warning is the window's, which a replay has no reason to write.
  keepWindowSessionIn(tmp.path());
  game::registerGameTypes();

  // A player who has been here before: a level opened by a video, and a value that needs quoting.
  const fs::path data = tmp.path() / "data";
  fs::create_directories(data);
  {
    hd::Log log;
    hd::Preferences prefs = hd::Preferences::open(data / hd::Preferences::kFileName, log);
    ASSERT_TRUE(prefs.setInt("LevelunlockedByVideo2", 1));
    ASSERT_TRUE(prefs.setString("note", "a \"quoted\" word # not a comment"));
  }

  hd::CommandOptions options;
  options.contentDir = HOMEDAY_SOURCE_DIR "/content";
  options.dataDir = data.string();
  options.recordPath = (tmp.path() / "session.scenario").string();
  options.logFile = (tmp.path() / "window.log").string();
  options.width = 320;
  options.height = 180;
  options.sizeGiven = true;

  // The player: W held on the splash; in the menu Play, the first level's tile and Go clicked; the
  // level loads (one stage a frame) under the interstitial Go asked for, which is closed; Go on the
  // objective; a walk with W held while the mouse turns the camera right; another window takes the
  // focus (the level's pause screen opens; an ad it asks for is closed) and gives it back; Home to the
  // menu; there the focus is lost and back again (the menu waits meanwhile), Up tapped within one
  // frame (the focus ring shows), Escape to the exit question; the window closed a little later.
  enum class Step { Splash, Play, Tile, Go, Loading, Objective, Walk, Away, Paused, Home, Menu, Done };
  Step step = Step::Splash;
  int stepAt = 0;
  OtherWindow other;
  bool focusRingShown = false;
  glm::vec3 startedAt{0.0f};
  std::optional<glm::vec3> walkedTo;
  auto next = [&](Step s, int frame) {
    step = s;
    stepAt = frame;
  };
  const hd::WindowFrameHook player = [&](hd::Engine& engine, const hd::UiFrame& shown, int frame) {
    if (frame == 1) SDL_SetWindowInputFocus(SDL_GL_GetCurrentWindow());  // as a desktop gives a new window
    if (frame == 20) pushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    if (frame == 45) pushKey(SDL_KEYUP, SDL_SCANCODE_W);
    const int since = frame - stepAt;
    switch (step) {
      case Step::Splash:
        if (activeAt(engine, "Canvas/MainmenuScreen") && pushClick(shown, "Canvas/MainmenuScreen/Play")) next(Step::Play, frame);
        break;
      case Step::Play:
        if (activeAt(engine, "Canvas/LevelsScreen") && pushClick(shown, "Canvas/LevelsScreen/Grid/Level0")) next(Step::Tile, frame);
        break;
      case Step::Tile:
        if (since >= 5 && pushClick(shown, "Canvas/LevelsScreen/Go")) next(Step::Go, frame);
        break;
      case Step::Go:
        if (adShown(engine, shown) && pushAdClose(engine, shown)) next(Step::Loading, frame);
        break;
      case Step::Loading:
        // The level fades in from black over the objective screen: Go takes a click once it has.
        if (!adShown(engine, shown) && activeAt(engine, "Canvas/ObjectiveScreen") && since % 10 == 0)
          pushClick(shown, "Canvas/ObjectiveScreen/Go");
        if (since > 1 && !activeAt(engine, "Canvas/ObjectiveScreen")) next(Step::Objective, frame);
        break;
      case Step::Objective:
        if (since == 5) {
          if (hd::ObjectRef mom = engine.find("InvectorStuff/Mom")) startedAt = mom->transform().position();
          pushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
        }
        if (since >= 10 && since < 40 && since % 3 == 0) pushMouseMove(12, since % 2 == 0 ? -2 : 0);
        if (since == 110) {
          pushKey(SDL_KEYUP, SDL_SCANCODE_W);
          next(Step::Walk, frame);
        }
        break;
      case Step::Walk:
        if (since == 10) {
          other.takeFocus();
          next(Step::Away, frame);
        }
        break;
      case Step::Away:
        // Where the walk ended: the level stands still under its pause screen from here.
        if (!walkedTo && activeAt(engine, "Canvas/PauseScreen"))
          if (hd::ObjectRef mom = engine.find("InvectorStuff/Mom")) walkedTo = mom->transform().position();
        if (adShown(engine, shown)) pushAdClose(engine, shown);
        if (activeAt(engine, "Canvas/PauseScreen") && !adShown(engine, shown) && since > 10) {
          other.giveBack();
          next(Step::Paused, frame);
        }
        break;
      case Step::Paused:
        if (since >= 10 && pushClick(shown, "Canvas/PauseScreen/Home")) next(Step::Home, frame);
        break;
      case Step::Home:
        if (adShown(engine, shown)) pushAdClose(engine, shown);
        if (!adShown(engine, shown) && activeAt(engine, "Canvas/MainmenuScreen") && since > 10) next(Step::Menu, frame);
        break;
      case Step::Menu:
        if (since == 5) other.takeFocus();
        if (since == 15) other.giveBack();
        if (since == 25) {
          pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
          pushKey(SDL_KEYUP, SDL_SCANCODE_UP);
        }
        if (since == 30) {
          if (hd::ObjectRef menu = engine.find("MainmenuHandler"))
            if (hd::Ref<hd::FocusNavigator> nav = menu->getComponent<hd::FocusNavigator>()) focusRingShown = bool(nav->focused());
          pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
          pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        }
        if (since > 30 && activeAt(engine, "Canvas/ExitScreen")) next(Step::Done, frame);
        break;
      case Step::Done: return since < 10;
    }
    return frame < 4000;  // a session that never gets there ends too, and fails below
  };
  std::ostringstream windowErr;
  ASSERT_EQ(hd::runWindowGame(options, windowErr, player), 0) << windowErr.str();
  std::ifstream recorded(options.recordPath);
  std::stringstream script;
  script << recorded.rdbuf();
  const std::string text = script.str();
  ASSERT_EQ(step, Step::Done) << "the session did not reach the exit question, it stopped at step "
                              << static_cast<int>(step) << ":\n" << text;
  EXPECT_TRUE(focusRingShown) << "a tap of Up shorter than a frame shows the menu's focus";

  for (const char* part : {"prefs set-int LevelunlockedByVideo2 1\n", "prefs set-string note \"a \\\"quoted\\\" word # not a comment\"\n",
                           "\nstart\n", "\nclick Canvas/MainmenuScreen/Play\n", "\nclick Canvas/LevelsScreen/Grid/Level0\n",
                           "\nclick Canvas/LevelsScreen/Go\n", "\nads finish close\n", "\nclick Canvas/ObjectiveScreen/Go\n",
                           " 0 0 1.8", "\nfocus lost\n", "\nclick Canvas/PauseScreen/Home\n", "\nfocus back\n", " Back\n",
                           "\nexpect-pref LevelunlockedByVideo2 1\n"})
    EXPECT_NE(text.find(part), std::string::npos) << "the recording lacks " << part << ":\n" << text;

  // The replay: headless, a fresh data folder, the recording's own prefs and expectations, and the
  // mother's state printed where the session paused (the walk steered by the camera ends there).
  ASSERT_TRUE(walkedTo) << "the level's pause screen never opened";
  const std::string home = "\nclick Canvas/PauseScreen/Home\n";
  ASSERT_NE(text.find(home), std::string::npos) << text;
  const fs::path replayed = tmp.path() / "replayed.scenario";
  std::ofstream(replayed) << std::string(text).insert(text.find(home) + 1, "state InvectorStuff/Mom\n");
  hd::CommandOptions replay;
  replay.contentDir = options.contentDir;
  std::ostringstream out, err;
  ASSERT_EQ(hd::runScenarioCommand(replay, {replayed.string()}, out, err), 0) << err.str() << out.str() << text;
  std::vector<std::string> replayLines = splitLines(out.str());
  const auto state = std::find_if(replayLines.begin(), replayLines.end(), [](const std::string& l) { return l.starts_with('{'); });
  ASSERT_NE(state, replayLines.end()) << out.str();
  const std::string stateLine = *state;
  const nlohmann::json mom = nlohmann::json::parse(stateLine);
  replayLines.erase(state);
  const glm::vec3 at{mom["position"][0].get<float>(), mom["position"][1].get<float>(), mom["position"][2].get<float>()};
  EXPECT_GT(glm::length(*walkedTo - startedAt), 1.0f) << "she walked";
  EXPECT_LT(glm::length(at - *walkedTo), 1e-3f) << "the replay walked elsewhere: " << stateLine;
  const std::vector<std::string> windowLines = readLines(options.logFile);
  EXPECT_EQ(replayLines, windowLines) << "the recording:\n" << text;
  for (const char* line : {"The window lost the focus: the level is paused", "The window lost the focus: the game waits",
                           "The window has the focus again: the game goes on"}) {
    const bool logged = std::any_of(windowLines.begin(), windowLines.end(),
                                    [&](const std::string& l) { return l.find(line) != std::string::npos; });
    EXPECT_TRUE(logged) << "the session's log lacks \"" << line << "\"";
  }
}

}  // namespace
