/*
 * Holds one chosen key per action in an array indexed by the action's enum value, next to fixed
 * second keys and a group of reserved keys. actionOf() finds the action behind a key; refusal()
 * relies on it to keep a key from serving two actions, and rebind() stores a key only when
 * refusal() has no objection. assignAll() runs a complete set through the same checks on a scratch
 * copy before touching the real one.
 */
#include "render/settings/key_bindings.h"

#include <SDL_keyboard.h>
#include <algorithm>

namespace hd {
namespace {

struct ActionNames {
  const char* id;
  const char* label;
};

// Indexed by the value of KeyAction, so the entries must stay in the enum's order, as must the
// default keys in the constructor.
constexpr ActionNames kNames[] = {{"moveUp", "Move forward"}, {"moveDown", "Move back"},
                                  {"moveLeft", "Move left"},  {"moveRight", "Move right"},
                                  {"action", "Action button"}, {"back", "Back / pause"},
                                  {"screenshot", "Screenshot"}, {"fullscreen", "Full screen"}};

// The game reads these itself: the ATM's keypad (digits, Backspace) and the debug view (F3).
bool keptByTheGame(SDL_Scancode key) {
  return (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) || (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_0) ||
         key == SDL_SCANCODE_BACKSPACE || key == SDL_SCANCODE_F3;
}

}  // namespace

const char* keyActionId(KeyAction action) { return kNames[static_cast<size_t>(action)].id; }
const char* keyActionLabel(KeyAction action) { return kNames[static_cast<size_t>(action)].label; }

std::optional<KeyAction> keyActionFromId(std::string_view id) {
  // Ids must match exactly, case included, unlike key names.
  for (KeyAction action : kKeyActions)
    if (id == keyActionId(action)) return action;
  return std::nullopt;
}

std::string keyName(SDL_Scancode key) {
  if (key == SDL_SCANCODE_UNKNOWN) return {};
  return SDL_GetScancodeName(key);
}

SDL_Scancode keyFromName(const std::string& name) {
  if (name.empty()) return SDL_SCANCODE_UNKNOWN;
  return SDL_GetScancodeFromName(name.c_str());  // SDL compares without case
}

std::array<SDL_Scancode, 2> fixedKeys(KeyAction action) {
  switch (action) {
    case KeyAction::MoveUp: return {SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN};
    case KeyAction::MoveDown: return {SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN};
    case KeyAction::MoveLeft: return {SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN};
    case KeyAction::MoveRight: return {SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN};
    case KeyAction::Action: return {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER};
    default: return {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_UNKNOWN};
  }
}

KeyBindings::KeyBindings()
    : keys_{SDL_SCANCODE_W, SDL_SCANCODE_S, SDL_SCANCODE_A,      SDL_SCANCODE_D,
            SDL_SCANCODE_E, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_F12, SDL_SCANCODE_F11} {}

std::optional<KeyAction> KeyBindings::actionOf(SDL_Scancode key) const {
  // SDL_SCANCODE_UNKNOWN also fills the unused places of fixedKeys(); without this test it would
  // match MoveUp, the first action looked at.
  if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
  for (KeyAction action : kKeyActions) {
    const auto fixed = fixedKeys(action);
    if (this->key(action) == key || std::find(fixed.begin(), fixed.end(), key) != fixed.end()) return action;
  }
  return std::nullopt;
}

std::string KeyBindings::refusal(KeyAction action, SDL_Scancode key) const {
  if (key <= SDL_SCANCODE_UNKNOWN || key >= SDL_NUM_SCANCODES) return "that is not a key";
  if (keptByTheGame(key)) return keyName(key) + " is kept by the game";
  const std::optional<KeyAction> holder = actionOf(key);
  // An action's own keys are accepted: the Up arrow may be given to MoveUp, but for MoveDown it is
  // refused as already "Move forward".
  if (holder && *holder != action) return keyName(key) + " is already " + keyActionLabel(*holder);
  return {};
}

std::string KeyBindings::rebind(KeyAction action, SDL_Scancode key) {
  std::string why = refusal(action, key);
  if (why.empty()) keys_[static_cast<size_t>(action)] = key;
  return why;
}

std::string KeyBindings::assignAll(const std::array<SDL_Scancode, kKeyActions.size()>& keys) {
  KeyBindings trial;
  // Starting blank lets actions trade keys. Swapping W and S by rebinding the live object would
  // fail at the first step, because the other action still holds its key.
  trial.keys_.fill(SDL_SCANCODE_UNKNOWN);
  for (KeyAction action : kKeyActions) {
    // Duplicates within the set show up here: if MoveUp and Back both ask for W, MoveUp gets it
    // and Back is refused.
    std::string why = trial.rebind(action, keys[static_cast<size_t>(action)]);
    if (!why.empty()) return std::string(keyActionLabel(action)) + ": " + why;
  }
  // Reached only when every key was accepted, so a refused set leaves the present bindings as they
  // were.
  keys_ = keys;
  return {};
}

}  // namespace hd
