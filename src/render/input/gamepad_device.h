// The gamepads as a virtual input device, through SDL's game controller API: any number, plugged in
// and pulled out while the game runs. Each one's left stick and d-pad move the character and steer,
// its right trigger minus its left is the throttle, its right stick turns the camera (gamepad_mapping.h); the south button (A) presses
// the virtual buttons "A" and "Submit", B and Start press "Back". The axes of several pads combine as the devices
// do (the strongest per axis). A pad pulled out lets go of everything at once; its handle is closed
// when the window reports it gone. The window feeds it controller events; VirtualInput samples it.
#pragma once

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <string>
#include <utility>
#include <vector>

#include "platform/packages/input_device.h"

namespace hd {

/// The virtual button a gamepad button presses, or null.
const char* gamepadButtonName(SDL_GameControllerButton button);

class GamepadDevice final : public InputDevice {
 public:
  /// Starts SDL's game controller subsystem; the pads already plugged in arrive as added events with
  /// the next poll. On failure ok() is false, error() says why, and the device stays empty.
  GamepadDevice();
  ~GamepadDevice() override;
  GamepadDevice(const GamepadDevice&) = delete;
  GamepadDevice& operator=(const GamepadDevice&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

  /// Takes an SDL event: controller added (opened), removed (closed), button down. Other events are
  /// left alone. A pad that cannot be opened is skipped.
  void handleEvent(const SDL_Event& event);
  /// Pads open now.
  size_t connected() const { return pads_.size(); }

  void sample(InputSample& sample) override;

 private:
  std::string error_;
  std::vector<std::pair<SDL_JoystickID, SDL_GameController*>> pads_;  // in the order plugged in
  std::vector<std::string> pressed_;                                   // since the last sample
};

}  // namespace hd
