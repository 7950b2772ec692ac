// The window's input devices, handed to the virtual input as one: the keyboard, the mouse's look, then
// the gamepads (combined_input_device.h). The window feeds them its events through the pointers returned.
#pragma once

namespace hd {

class GamepadDevice;
class KeyboardDevice;
class MouseLookDevice;
class Log;
class VirtualInput;

struct WindowInput {
  KeyboardDevice* keyboard = nullptr;
  MouseLookDevice* mouse = nullptr;
  /// Null when SDL's game controllers could not start.
  GamepadDevice* gamepads = nullptr;
};

/// Makes `input`'s device the keyboard, the mouse's look and the gamepads, owned by `input`; starts SDL's game
/// controller subsystem, and when it cannot start says so on `log` as a warning and goes on with the
/// keyboard alone.
WindowInput installWindowInput(VirtualInput& input, Log& log);

}  // namespace hd
