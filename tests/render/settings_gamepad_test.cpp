// The settings screen played with a gamepad alone, in the game's window under the virtual X server: a
// virtual pad (SDL_JoystickAttachVirtual, the game-controller layout) moves the menu's focus to the
// round Settings button and presses it, then walks the focus over every control of the screen with its
// d-pad, pressing A on each: every press changes what the screen shows (a volume, a switch, a choice,
// a key row waiting for its key: a key itself needs a keyboard), and A on Done closes it and writes
// the settings.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/command_options.h"
#include "app/window_game.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/packages/focus_navigator.h"
#include "platform/services/temp_folder.h"
#include "window_session.h"
#include "platform/ui/ui_text.h"
#include "render/settings/settings_file.h"
#include "render/ui/ui_layout.h"

namespace {

namespace fs = std::filesystem;

// A virtual joystick with the game-controller layout, which SDL opens as a game controller.
struct VirtualPad {
  SDL_JoystickID id = -1;
  void attach() {
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index >= 0) id = SDL_JoystickGetDeviceInstanceID(index);
  }
  void button(SDL_GameControllerButton b, bool down) const {
    if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id)) SDL_JoystickSetVirtualButton(joystick, b, down);
  }
};

// Every text under `object`, in order: what the screen shows.
void textsUnder(const hd::SceneObject& object, std::string& out) {
  if (hd::Ref<hd::Text> text = object.getComponent<hd::Text>()) out += text->text() + "|";
  for (const hd::SceneObject* child : object.children()) textsUnder(*child, out);
}

std::string lastName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

TEST(SettingsScreenWithAGamepad, EveryControlIsReachedAndChangedWithThePadAlone) {
  hd::TempFolder tmp("homeday-pad-settings");
  ASSERT_TRUE(tmp.ok());
  keepWindowSessionIn(tmp.path());
  // A window under the virtual X server may lack the focus; the pad must still be read.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  game::registerGameTypes();
  // Paced at 60 frames a second (the splash's five seconds are real ones).
  const fs::path settingsFile = tmp.path() / "config" / "homeday" / "settings.json";
  hd::DesktopSettings paced;
  paced.frameCap = 60;
  std::string error;
  ASSERT_TRUE(hd::writeSettingsFile(settingsFile, paced, error)) << error;

  hd::CommandOptions options;
  options.contentDir = HOMEDAY_SOURCE_DIR "/content";
  options.dataDir = (tmp.path() / "data").string();
  options.width = 320;
  options.height = 180;
  options.sizeGiven = true;

  // The route: d-pad pushes and A presses (each held a frame, let go for two), checked as they go.
  enum class Push { Up, Down, Left, Right, A };
  struct Move {
    Push push;
    std::string expect;  // the button focused after it (empty: not checked)
  };
  std::vector<Move> route;
  auto add = [&](Push p, int times, const std::string& expect = "") {
    for (int i = 0; i < times; ++i) route.push_back({p, i + 1 == times ? expect : ""});
  };
  const std::vector<std::string> rows{"master volume", "music volume", "effects volume", "full screen",
                                      "window size", "vertical sync", "frame cap", "render scale",
                                      "pause when the window loses focus"};
  const std::vector<std::string> keys{"moveUp", "moveDown", "moveLeft", "moveRight", "action", "back", "screenshot", "fullscreen"};
  add(Push::Up, 4);
  add(Push::Left, 4, "Settings");
  add(Push::A, 1);
  add(Push::Up, 10);
  add(Push::Left, 6, "Less master volume");
  add(Push::A, 1);  // twice here: master ends at 90 (the other rows go there and back)
  for (size_t i = 0; i < rows.size(); ++i) {
    add(Push::A, 1);
    if (i + 1 < rows.size()) add(Push::Down, 1, "Less " + rows[i + 1]);
  }
  add(Push::Right, 1, "More " + rows.back());
  for (size_t i = rows.size(); i-- > 0;) {
    add(Push::A, 1);
    if (i > 0) add(Push::Up, 1, "More " + rows[i - 1]);
  }
  add(Push::Right, 1, "Key " + keys.front());
  for (size_t i = 0; i < keys.size(); ++i) {
    add(Push::A, 1);
    if (i + 1 < keys.size()) add(Push::Down, 1, "Key " + keys[i + 1]);
  }
  add(Push::A, 1);  // the last key row stops waiting
  add(Push::Down, 1, "More " + rows.back());  // the left column's last row is lower than the keys'
  add(Push::Down, 1, "Close");
  add(Push::A, 1);

  VirtualPad pad;
  size_t at = 0;
  int moveFrame = 0;
  std::string before, failure, pressedOn;
  std::set<std::string> changed;  // the controls whose press changed the screen
  bool closed = false;
  const hd::WindowFrameHook player = [&](hd::Engine& engine, const hd::UiFrame&, int frame) {
    if (frame == 1) pad.attach();
    const hd::ObjectRef screen = engine.find("Canvas/SettingsScreen");
    hd::ObjectRef menu = engine.find("MainmenuHandler");
    hd::Ref<hd::FocusNavigator> nav = menu ? menu->getComponent<hd::FocusNavigator>() : hd::Ref<hd::FocusNavigator>();
    if (!nav || !menu->activeInHierarchy() || !engine.find("Canvas/MainmenuScreen")->activeInHierarchy()) {
      moveFrame = frame + 30;  // the splash, then the menu settling
      return frame < 2000;
    }
    if (!failure.empty() || frame < moveFrame) return frame < 2000;
    const int step = frame - moveFrame;  // 0: held; 1, 2: let go; then checked
    const Move& move = route[at];
    const SDL_GameControllerButton button = move.push == Push::Up     ? SDL_CONTROLLER_BUTTON_DPAD_UP
                                            : move.push == Push::Down ? SDL_CONTROLLER_BUTTON_DPAD_DOWN
                                            : move.push == Push::Left ? SDL_CONTROLLER_BUTTON_DPAD_LEFT
                                            : move.push == Push::Right ? SDL_CONTROLLER_BUTTON_DPAD_RIGHT
                                                                       : SDL_CONTROLLER_BUTTON_A;
    const std::string focused = nav->focused() ? lastName(nav->focused()->object().path()) : "";
    if (step == 0) {
      pressedOn = focused;
      before.clear();
      if (screen) textsUnder(*screen, before);
      pad.button(button, true);
    } else if (step == 1) {
      pad.button(button, false);
    } else if (step == 3) {
      const bool shown = screen && screen->activeInHierarchy();
      if (move.push == Push::A && pressedOn == "Settings" && !shown) failure = "A on Settings did not open the screen";
      if (move.push == Push::A && pressedOn == "Close") closed = !shown;
      if (move.push == Push::A && shown && pressedOn != "Settings") {
        std::string after;
        textsUnder(*screen, after);
        if (after != before) changed.insert(pressedOn);
        else failure = "A on " + pressedOn + " changed nothing on the screen";
      }
      if (!move.expect.empty() && focused != move.expect)
        failure = "move " + std::to_string(at) + " reached '" + focused + "', not '" + move.expect + "'";
      moveFrame = frame + 1;
      if (++at == route.size()) return false;
    }
    return frame < 2000;
  };
  std::ostringstream windowErr;
  ASSERT_EQ(hd::runWindowGame(options, windowErr, player), 0) << windowErr.str();
  ASSERT_EQ(failure, "");
  ASSERT_EQ(at, route.size()) << "the route stopped at move " << at;
  EXPECT_TRUE(closed) << "A on Done closes the screen";

  // Every control of the screen changed what it shows (A on Settings opened it: checked on the way).
  std::set<std::string> expected;
  for (const std::string& row : rows) expected.insert({"Less " + row, "More " + row});
  for (const std::string& key : keys) expected.insert("Key " + key);
  EXPECT_EQ(changed, expected);
  const hd::SettingsRead saved = hd::readSettingsFile(settingsFile);
  EXPECT_EQ(saved.message, "");
  EXPECT_EQ(saved.settings.masterVolume, 90) << "Done writes the settings";
  EXPECT_EQ(saved.settings.musicVolume, 100);
}

}  // namespace
