#include "render/input/keyboard_device.h"

namespace hd {
namespace {

// The virtual button a key presses, or null.
const char* buttonFor(SDL_Scancode key) {
  switch (key) {
    case SDL_SCANCODE_E:
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "A";
    case SDL_SCANCODE_ESCAPE: return "Back";
    default: return nullptr;
  }
}

}  // namespace

void KeyboardDevice::keyDown(SDL_Scancode key, bool repeat) {
  held_.insert(key);
  if (repeat) return;
  if (const char* button = buttonFor(key)) pressed_.emplace_back(button);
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
