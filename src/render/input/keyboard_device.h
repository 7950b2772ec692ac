// The keyboard as a virtual input device: W A S D or the arrow keys move the character and drive the car
// (up / W forward and throttle, down / S back and brake, left / A and right / D across and steering),
// E or Enter presses the virtual button "A" (Enter also "Enter"), Escape the virtual button "Back",
// Backspace "Backspace", the digit keys (main and keypad) "Digit0" to "Digit9". The window feeds it key
// events; VirtualInput samples it at step 4. A key that went down since the last sample reads held at
// the next one even when it is already up again, so a tap shorter than a frame still moves (and steps
// a menu's focus) for one frame.
#pragma once

#include <SDL_scancode.h>
#include <set>
#include <string>
#include <vector>

#include "platform/packages/input_device.h"
#include "render/settings/key_bindings.h"

namespace hd {

class KeyboardDevice final : public InputDevice {
 public:
  /// A key went down (`repeat`: held down, the desktop repeating it) or up.
  void keyDown(SDL_Scancode key, bool repeat);
  void keyUp(SDL_Scancode key);
  /// Lets go of every key (the window lost the focus, so key-ups would never come).
  void releaseAll();

  /// From now on keys do what `bindings` says; keys held are let go.
  void setBindings(const KeyBindings& bindings);
  const KeyBindings& bindings() const { return bindings_; }

  void sample(InputSample& sample) override;

 private:
  bool held(KeyAction action) const;

  KeyBindings bindings_;
  std::set<SDL_Scancode> held_;
  std::set<SDL_Scancode> tapped_;  // went down since the last sample
  std::vector<std::string> pressed_;  // since the last sample
};

}  // namespace hd
