// A button's shortcut: a virtual button ("Back", raised by Escape or a gamepad) that clicks the first
// Button on the same object. It looks at every step 6; a press read there queues Button::click, so
// the click is delivered, and refused or not by the ordinary rules, at step 4 of the next frame: after
// the frame in which the virtual button reads pressed, so nothing the click switches on sees that
// press again. While a visible image is drawn over the button's middle (a panel shown over it), the
// press does nothing, as a click there would not reach the button.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace hd {

class VirtualInput;

class ButtonShortcut : public Component {
 public:
  /// The virtual button that clicks this object's Button ("Back").
  std::string buttonName;

  void onStart() override;
  void onFrame() override;

 private:
  bool covered() const;

  VirtualInput* input_ = nullptr;
};

}  // namespace hd
