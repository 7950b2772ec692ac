// Which keyboard key does each game action: the four ways of moving, the action button, back/pause,
// the screenshot and full screen. Every action has one key the player chooses (remappable) and, for
// moving and the action button, the fixed second keys players expect (the arrows, Enter). A key does
// one action at most: a remap onto a key another action uses is refused. Keys are SDL scancodes (the
// key's place on the keyboard, whatever the layout prints on it); their names are SDL's, as stored.
#pragma once

#include <SDL_scancode.h>
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hd {

enum class KeyAction { MoveUp, MoveDown, MoveLeft, MoveRight, Action, Back, Screenshot, Fullscreen };

inline constexpr std::array<KeyAction, 8> kKeyActions = {KeyAction::MoveUp,    KeyAction::MoveDown, KeyAction::MoveLeft,
                                                         KeyAction::MoveRight, KeyAction::Action,   KeyAction::Back,
                                                         KeyAction::Screenshot, KeyAction::Fullscreen};

/// "moveUp", "action", "back", ...: the action's key in the settings file.
const char* keyActionId(KeyAction action);
/// "Move up", "Action button", ...: what the settings screen calls it.
const char* keyActionLabel(KeyAction action);
std::optional<KeyAction> keyActionFromId(std::string_view id);

/// SDL's name of a key ("W", "Left Shift", "F11"); empty for none.
std::string keyName(SDL_Scancode key);
/// The key SDL names so (any case), or SDL_SCANCODE_UNKNOWN.
SDL_Scancode keyFromName(const std::string& name);

class KeyBindings {
 public:
  /// W S A D, E, Escape, F12, F11.
  KeyBindings();

  /// The player's key of `action`.
  SDL_Scancode key(KeyAction action) const { return keys_[static_cast<size_t>(action)]; }
  /// The action `key` does (its chosen key or a fixed second key), if any.
  std::optional<KeyAction> actionOf(SDL_Scancode key) const;

  /// Why `key` cannot be given to `action`, or empty when it can: another action has it (chosen or
  /// fixed), or the game keeps it for itself (the digits, Backspace and F3), or it is no key.
  std::string refusal(KeyAction action, SDL_Scancode key) const;
  /// Gives `key` to `action` unless refused; returns the refusal (empty when done).
  std::string rebind(KeyAction action, SDL_Scancode key);

  /// Gives every action its key at once (in kKeyActions order) unless one of them would be refused
  /// with the others in place; returns the first refusal (empty when done).
  std::string assignAll(const std::array<SDL_Scancode, kKeyActions.size()>& keys);

  bool operator==(const KeyBindings&) const = default;

 private:
  std::array<SDL_Scancode, kKeyActions.size()> keys_;
};

/// The fixed second keys of `action` (the arrows for moving, Enter and keypad Enter for the action
/// button; none for the others).
std::array<SDL_Scancode, 2> fixedKeys(KeyAction action);

}  // namespace hd
