// A session played in the window with --record, under the virtual X server (synthetic SDL key and
// mouse events through the frame hook), replayed headless with `homeday run`: the replay writes the
// session's debug lines, frame for frame, and ends with the same progress (the recording's own
// expect-pref lines hold).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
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
#include "render/ui/ui_layout.h"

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

// A left press at the centre of the click target on `path`, in window units; false when that button
// is not on screen now.
bool pushClick(const hd::UiFrame& shown, const std::string& path) {
  for (const hd::UiButtonTarget& t : shown.buttons) {
    if (t.button->object().path() != path) continue;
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
    e.button.x = static_cast<int>((t.rect.x + t.rect.width / 2) / sx);
    e.button.y = static_cast<int>((static_cast<float>(height) - (t.rect.y + t.rect.height / 2)) / sy);
    SDL_PushEvent(&e);
    return true;
  }
  return false;
}

bool activeAt(hd::Engine& engine, const char* path) {
  hd::ObjectRef o = engine.find(path);
  return o && o->activeInHierarchy();
}

TEST(RecordedSession, ReplaysHeadlessToTheSameDebugLinesAndProgress) {
  hd::TempFolder tmp("homeday-record");
  ASSERT_TRUE(tmp.ok());
  // The session's own log and desktop settings go into the test's folder; no sound card is wanted (its
  // warning is the window's, which a replay has no reason to write).
  setenv("XDG_STATE_HOME", (tmp.path() / "state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (tmp.path() / "config").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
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

  // The player: W held on the splash, then in the menu Play clicked, the first level chosen with a
  // click, the focus moved with the arrow keys and Back pressed twice (to the main screen, then the
  // exit question), and the window closed a little later.
  enum class Step { Splash, Play, Level, Keys, Done };
  Step step = Step::Splash;
  int doneAt = 0, stepAt = 0;
  const hd::WindowFrameHook player = [&](hd::Engine& engine, const hd::UiFrame& shown, int frame) {
    if (frame == 20) pushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    if (frame == 45) pushKey(SDL_KEYUP, SDL_SCANCODE_W);
    switch (step) {
      case Step::Splash:
        if (activeAt(engine, "Canvas/MainmenuScreen") && pushClick(shown, "Canvas/MainmenuScreen/Play")) step = Step::Play;
        break;
      case Step::Play:
        if (activeAt(engine, "Canvas/LevelsScreen") && pushClick(shown, "Canvas/LevelsScreen/Grid/Level0")) {
          step = Step::Level;
          stepAt = frame;
        }
        break;
      case Step::Level:
        if (frame == stepAt + 10) pushKey(SDL_KEYDOWN, SDL_SCANCODE_UP);
        if (frame == stepAt + 14) pushKey(SDL_KEYUP, SDL_SCANCODE_UP);
        if (frame == stepAt + 20) pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        if (frame == stepAt + 21) pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
        if (frame == stepAt + 30) pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
        if (frame == stepAt + 31) {
          pushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
          step = Step::Keys;
        }
        break;
      case Step::Keys:
        if (activeAt(engine, "Canvas/ExitScreen")) {
          step = Step::Done;
          doneAt = frame;
        }
        break;
      case Step::Done: return frame < doneAt + 10;
    }
    return frame < 2000;  // a session that never gets there ends too, and fails below
  };
  std::ostringstream windowErr;
  ASSERT_EQ(hd::runWindowGame(options, windowErr, player), 0) << windowErr.str();
  ASSERT_EQ(step, Step::Done) << "the session did not reach the exit question";

  std::ifstream recorded(options.recordPath);
  std::stringstream script;
  script << recorded.rdbuf();
  const std::string text = script.str();
  for (const char* part : {"prefs set-int LevelunlockedByVideo2 1\n", "prefs set-string note \"a \\\"quoted\\\" word # not a comment\"\n",
                           "\nstart\n", "\nclick Canvas/MainmenuScreen/Play\n", "\nclick Canvas/LevelsScreen/Grid/Level0\n",
                           " Back\n", "\nexpect-pref LevelunlockedByVideo2 1\n"})
    EXPECT_NE(text.find(part), std::string::npos) << "the recording lacks " << part << ":\n" << text;

  // The replay: headless, a fresh data folder, the recording's own prefs and expectations.
  hd::CommandOptions replay;
  replay.contentDir = options.contentDir;
  std::ostringstream out, err;
  ASSERT_EQ(hd::runScenarioCommand(replay, {options.recordPath}, out, err), 0) << err.str() << out.str() << text;
  EXPECT_EQ(splitLines(out.str()), readLines(options.logFile)) << "the recording:\n" << text;
}

}  // namespace
