/*
 * Builds the devices, keeps plain pointers to them for the window and passes ownership of the
 * whole set to the virtual input. Those pointers are valid only while that set lives.
 */
#include "render/input/window_input.h"

#include <memory>

#include "platform/text/log.h"
#include "platform/packages/combined_input_device.h"
#include "platform/packages/virtual_input.h"
#include "render/input/gamepad_device.h"
#include "render/input/keyboard_device.h"
#include "render/input/mouse_look_device.h"

namespace hd {

WindowInput installWindowInput(VirtualInput& input, Log& log) {
  WindowInput out;
  auto devices = std::make_unique<CombinedInputDevice>();
  auto keyboard = std::make_unique<KeyboardDevice>();
  // Taken before the move below, which leaves `keyboard` null.
  out.keyboard = keyboard.get();
  devices->add(std::move(keyboard));
  auto mouse = std::make_unique<MouseLookDevice>();
  out.mouse = mouse.get();
  devices->add(std::move(mouse));
  auto gamepads = std::make_unique<GamepadDevice>();
  if (gamepads->ok()) {
    out.gamepads = gamepads.get();
    devices->add(std::move(gamepads));
  } else {
    // The failed device is destroyed on return, so out.gamepads stays null.
    log.warning(gamepads->error());
  }
  input.setDevice(std::move(devices));
  return out;
}

}  // namespace hd
