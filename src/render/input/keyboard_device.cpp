/*
 * Between samples this keeps the keys now down, the keys that went down since the last sample, and
 * the queue of button presses they caused. sample() hands over the queue, works out the axes from
 * the two key sets and then forgets the taps, so a press is reported once while a held key keeps
 * its axis.
 */
#include "render/input/keyboard_device.h"

namespace hd {
namespace {

// The virtual buttons a key presses (none, one or two).
std::vector<const char*> buttonsFor(const KeyBindings& bindings, SDL_Scancode key) {
  std::vector<const char*> out;
  const std::optional<KeyAction> action = bindings.actionOf(key);
  if (action == KeyAction::Action) out.push_back("A");
  if (action == KeyAction::Back) out.push_back("Back");
  // Separate ifs rather than a chain, because Enter is also a fixed key of Action and so yields
  // "A" followed by "Enter".
  if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) out.push_back("Enter");
  if (key == SDL_SCANCODE_BACKSPACE) out.push_back("Backspace");
  if (!out.empty()) return out;
  static const char* const kDigits[] = {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                        "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
  // SDL numbers the digit keys 1..9 then 0, on the main keys and on the keypad alike.
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return {kDigits[(key - SDL_SCANCODE_1 + 1) % 10]};
  // KP_1 gives (0 + 1) % 10 = 1; KP_0, nine places on, gives 10 % 10 = 0.
  if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_0) return {kDigits[(key - SDL_SCANCODE_KP_1 + 1) % 10]};
  return {};
}

}  // namespace

void KeyboardDevice::keyDown(SDL_Scancode key, bool repeat) {
  held_.insert(key);
  // A repeat still marks the key held, which picks up a key that releaseAll() dropped while the
  // finger stayed on it, but it must not queue another press.
  if (repeat) return;
  tapped_.insert(key);
  for (const char* button : buttonsFor(bindings_, key)) pressed_.emplace_back(button);
}

void KeyboardDevice::setBindings(const KeyBindings& bindings) {
  bindings_ = bindings;
  held_.clear();
  tapped_.clear();
}

void KeyboardDevice::keyUp(SDL_Scancode key) { held_.erase(key); }

void KeyboardDevice::releaseAll() {
  held_.clear();
  tapped_.clear();
}

bool KeyboardDevice::held(KeyAction action) const {
  const auto fixed = fixedKeys(action);
  for (const SDL_Scancode key : {bindings_.key(action), fixed[0], fixed[1]})
    if (held_.contains(key) || tapped_.contains(key)) return true;
  return false;
}

void KeyboardDevice::sample(InputSample& sample) {
  sample.pressed = std::move(pressed_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  pressed_.clear();
  // Opposite keys held together cancel out: 1 - 1 = 0.
  auto axis = [&](KeyAction minus, KeyAction plus) { return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f); };
  const float across = axis(KeyAction::MoveLeft, KeyAction::MoveRight);
  const float ahead = axis(KeyAction::MoveDown, KeyAction::MoveUp);
  sample.movement = {across, ahead};
  sample.drive = {ahead, across};
  // Must follow the axis reads above, since held() counts taps too.
  tapped_.clear();
}

}  // namespace hd
