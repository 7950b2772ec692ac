#include "render/input/keyboard_device.h"

namespace hd {
namespace {

// The virtual buttons a key presses (none, one or two).
std::vector<const char*> buttonsFor(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_E: return {"A"};
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return {"A", "Enter"};
    case SDL_SCANCODE_ESCAPE: return {"Back"};
    case SDL_SCANCODE_BACKSPACE: return {"Backspace"};
    default: break;
  }
  static const char* const kDigits[] = {"Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
                                        "Digit5", "Digit6", "Digit7", "Digit8", "Digit9"};
  // SDL numbers the digit keys 1..9 then 0, on the main keys and on the keypad alike.
  if (key >= SDL_SCANCODE_1 && key <= SDL_SCANCODE_0) return {kDigits[(key - SDL_SCANCODE_1 + 1) % 10]};
  if (key >= SDL_SCANCODE_KP_1 && key <= SDL_SCANCODE_KP_0) return {kDigits[(key - SDL_SCANCODE_KP_1 + 1) % 10]};
  return {};
}

}  // namespace

void KeyboardDevice::keyDown(SDL_Scancode key, bool repeat) {
  held_.insert(key);
  if (repeat) return;
  for (const char* button : buttonsFor(key)) pressed_.emplace_back(button);
}

void KeyboardDevice::keyUp(SDL_Scancode key) { held_.erase(key); }

void KeyboardDevice::releaseAll() { held_.clear(); }

bool KeyboardDevice::held(SDL_Scancode a, SDL_Scancode b) const { return held_.contains(a) || held_.contains(b); }

void KeyboardDevice::sample(InputSample& sample) {
  sample.pressed = std::move(pressed_);
  pressed_.clear();
  auto axis = [&](SDL_Scancode minusA, SDL_Scancode minusB, SDL_Scancode plusA, SDL_Scancode plusB) {
    return (held(plusA, plusB) ? 1.0f : 0.0f) - (held(minusA, minusB) ? 1.0f : 0.0f);
  };
  const float across = axis(SDL_SCANCODE_A, SDL_SCANCODE_LEFT, SDL_SCANCODE_D, SDL_SCANCODE_RIGHT);
  const float ahead = axis(SDL_SCANCODE_S, SDL_SCANCODE_DOWN, SDL_SCANCODE_W, SDL_SCANCODE_UP);
  sample.movement = {across, ahead};
  sample.drive = {ahead, across};
}

}  // namespace hd
