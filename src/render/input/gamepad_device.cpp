#include "render/input/gamepad_device.h"

#include <SDL.h>

#include <algorithm>

#include "platform/packages/combined_input_device.h"
#include "render/input/gamepad_mapping.h"

namespace hd {
namespace {

// SDL's axes run -32768..32767 (triggers 0..32767).
float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return std::max(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f);
}

bool held(SDL_GameController* pad, SDL_GameControllerButton button) {
  return SDL_GameControllerGetButton(pad, button) != 0;
}

}  // namespace

const char* gamepadButtonName(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START: return "Back";
    default: return nullptr;
  }
}

GamepadDevice::GamepadDevice() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    error_ = std::string("gamepads cannot be read: ") + SDL_GetError();
}

GamepadDevice::~GamepadDevice() {
  // SDL_Quit (the window's end) closes every controller itself; closing them again would free twice.
  if (!ok() || !SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void GamepadDevice::handleEvent(const SDL_Event& event) {
  if (!ok()) return;
  auto find = [this](SDL_JoystickID id) {
    return std::find_if(pads_.begin(), pads_.end(), [id](const auto& p) { return p.first == id; });
  };
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Pads present when the subsystem starts are announced too, so one may already be open.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(event.cdevice.which);
      if (id < 0 || find(id) != pads_.end()) break;
      if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) pads_.emplace_back(id, pad);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = find(event.cdevice.which); it != pads_.end()) {
        SDL_GameControllerClose(it->second);
        pads_.erase(it);
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (find(event.cbutton.which) == pads_.end()) break;
      if (const char* name = gamepadButtonName(static_cast<SDL_GameControllerButton>(event.cbutton.button)))
        pressed_.emplace_back(name);
      // A is also "Submit": it presses the key a focus stands on where the keyboard's Enter (an "A"
      // too) must not, on screens typed into from the keyboard (the ATM's keypad).
      if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) pressed_.emplace_back("Submit");
      break;
    default: break;
  }
}

void GamepadDevice::sample(InputSample& sample) {
  sample.pressed = std::move(pressed_);
  pressed_.clear();
  for (auto& [id, pad] : pads_) {
    // A pad pulled out but not yet reported gone reads centred and released.
    GamepadState state;
    state.leftStick = {axisValue(pad, SDL_CONTROLLER_AXIS_LEFTX), axisValue(pad, SDL_CONTROLLER_AXIS_LEFTY)};
    state.rightStick = {axisValue(pad, SDL_CONTROLLER_AXIS_RIGHTX), axisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY)};
    state.leftTrigger = axisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    state.rightTrigger = axisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    state.dpadUp = held(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    state.dpadDown = held(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    state.dpadLeft = held(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    state.dpadRight = held(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    keepStrongerAxes(sample, gamepadAxes(state));
  }
}

}  // namespace hd
