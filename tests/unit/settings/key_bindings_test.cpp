// The player's key bindings: which remaps are refused (a table), that a refused one changes nothing and
// a granted one frees the old key, and that the keyboard device follows them.
#include <gtest/gtest.h>

#include <string>

#include "render/input/keyboard_device.h"
#include "render/settings/key_bindings.h"

namespace {

using hd::KeyAction;
using hd::KeyBindings;

TEST(KeyBindings, RemapsAreRefusedWhenTheKeyIsTakenOrKeptByTheGame) {
  const struct {
    KeyAction action;
    SDL_Scancode key;
    const char* refusal;  // a part of it; empty: granted
  } cases[] = {
      {KeyAction::MoveUp, SDL_SCANCODE_I, ""},
      {KeyAction::MoveUp, SDL_SCANCODE_W, ""},  // its own key again
      {KeyAction::MoveUp, SDL_SCANCODE_S, "S is already Move back"},
      {KeyAction::Back, SDL_SCANCODE_UP, "Up is already Move forward"},  // a fixed second key
      {KeyAction::Action, SDL_SCANCODE_RETURN, ""},                      // its own fixed key
      {KeyAction::Back, SDL_SCANCODE_KP_ENTER, "is already Action button"},
      {KeyAction::Screenshot, SDL_SCANCODE_F11, "F11 is already Full screen"},
      {KeyAction::Fullscreen, SDL_SCANCODE_E, "E is already Action button"},
      {KeyAction::Screenshot, SDL_SCANCODE_5, "kept by the game"},
      {KeyAction::Action, SDL_SCANCODE_KP_4, "kept by the game"},
      {KeyAction::Back, SDL_SCANCODE_BACKSPACE, "kept by the game"},
      {KeyAction::Fullscreen, SDL_SCANCODE_F3, "kept by the game"},
      {KeyAction::MoveLeft, SDL_SCANCODE_UNKNOWN, "not a key"},
      {KeyAction::Back, SDL_SCANCODE_Q, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(hd::keyActionId(c.action)) + " <- " + hd::keyName(c.key));
    KeyBindings keys;
    const KeyBindings before = keys;
    const std::string why = keys.rebind(c.action, c.key);
    if (*c.refusal == '\0') {
      EXPECT_EQ(why, "");
      EXPECT_EQ(keys.key(c.action), c.key);
      EXPECT_EQ(keys.actionOf(c.key), c.action);
    } else {
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
      EXPECT_EQ(keys, before);
    }
  }
}

TEST(KeyBindings, AGrantedRemapFreesTheOldKeyForAnotherAction) {
  KeyBindings keys;
  ASSERT_EQ(keys.rebind(KeyAction::MoveUp, SDL_SCANCODE_I), "");
  EXPECT_FALSE(keys.actionOf(SDL_SCANCODE_W));
  EXPECT_EQ(keys.actionOf(SDL_SCANCODE_UP), KeyAction::MoveUp);  // the arrow stays
  EXPECT_EQ(keys.rebind(KeyAction::Back, SDL_SCANCODE_W), "");
  // Swapping two keys needs a free key between, as on the settings screen.
  EXPECT_NE(keys.rebind(KeyAction::MoveUp, SDL_SCANCODE_W), "");
}

TEST(KeyBindings, AssigningAllAtOnceRefusesASetThatGivesOneKeyTwice) {
  KeyBindings keys;
  std::array<SDL_Scancode, hd::kKeyActions.size()> all{};
  for (KeyAction a : hd::kKeyActions) all[static_cast<size_t>(a)] = keys.key(a);
  // W and S swapped: fine all at once.
  std::swap(all[static_cast<size_t>(KeyAction::MoveUp)], all[static_cast<size_t>(KeyAction::MoveDown)]);
  EXPECT_EQ(keys.assignAll(all), "");
  EXPECT_EQ(keys.key(KeyAction::MoveUp), SDL_SCANCODE_S);
  all[static_cast<size_t>(KeyAction::Back)] = SDL_SCANCODE_S;
  const KeyBindings before = keys;
  EXPECT_NE(keys.assignAll(all), "");
  EXPECT_EQ(keys, before);
}

TEST(KeyBindings, NamesReadBackAndActionIdsAreUnique) {
  for (KeyAction a : hd::kKeyActions) {
    EXPECT_EQ(hd::keyActionFromId(hd::keyActionId(a)), a);
    const SDL_Scancode key = KeyBindings().key(a);
    EXPECT_EQ(hd::keyFromName(hd::keyName(key)), key) << hd::keyName(key);
  }
  EXPECT_EQ(hd::keyFromName("left shift"), SDL_SCANCODE_LSHIFT);
  EXPECT_EQ(hd::keyFromName("no such key"), SDL_SCANCODE_UNKNOWN);
  EXPECT_FALSE(hd::keyActionFromId("jump"));
}

TEST(KeyboardDevice, FollowsTheRemappedKeys) {
  hd::KeyboardDevice keyboard;
  KeyBindings keys;
  ASSERT_EQ(keys.rebind(KeyAction::MoveUp, SDL_SCANCODE_I), "");
  ASSERT_EQ(keys.rebind(KeyAction::Back, SDL_SCANCODE_Q), "");
  ASSERT_EQ(keys.rebind(KeyAction::Action, SDL_SCANCODE_SPACE), "");
  keyboard.setBindings(keys);

  hd::InputSample sample;
  keyboard.keyDown(SDL_SCANCODE_W, false);  // no longer a key of the game
  keyboard.keyDown(SDL_SCANCODE_ESCAPE, false);
  keyboard.keyDown(SDL_SCANCODE_E, false);
  keyboard.sample(sample);
  EXPECT_EQ(sample.movement.vertical, 0.0f);
  EXPECT_TRUE(sample.pressed.empty());

  keyboard.keyDown(SDL_SCANCODE_I, false);
  keyboard.keyDown(SDL_SCANCODE_Q, false);
  keyboard.keyDown(SDL_SCANCODE_SPACE, false);
  keyboard.keyDown(SDL_SCANCODE_RETURN, false);  // the fixed second key of the action button
  sample = {};
  keyboard.sample(sample);
  EXPECT_EQ(sample.movement.vertical, 1.0f);
  EXPECT_EQ(sample.drive.throttle, 1.0f);
  EXPECT_EQ(sample.pressed, (std::vector<std::string>{"Back", "A", "A", "Enter"}));

  keyboard.keyUp(SDL_SCANCODE_I);
  keyboard.keyDown(SDL_SCANCODE_UP, false);  // the arrows stay
  sample = {};
  keyboard.sample(sample);
  EXPECT_EQ(sample.movement.vertical, 1.0f);
}

}  // namespace
