// A button's shortcut: a virtual button ("Back", raised by Escape or a gamepad) that clicks the first
// Button on the same object. It looks at every step 6; a press read there queues Button::click, so
// the click is delivered, and refused or not by the ordinary rules, at step 4 of the next frame: after
// the frame in which the virtual button reads pressed, so nothing the click switches on sees that
// press again. While a visible image is drawn over the button's middle (a panel shown over it), the
// press does nothing, as a click there would not reach the button. For `armSeconds` of unscaled time
// after the object becomes active the press does nothing either, so a press meant for what was on the
// screen a moment before (a driver's second press of the door button as the level ends) does not fall
// on a button that has just appeared.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace hd {

class VirtualInput;

class ButtonShortcut : public Component {
 public:
  /// The virtual button that clicks this object's Button ("Back").
  std::string buttonName;
  /// Unscaled seconds after activation during which a press does nothing (0: from the first frame).
  float armSeconds = 0.0f;

  void onActivate() override;
  void onStart() override;
  void onFrame() override;

 private:
  bool covered() const;

  VirtualInput* input_ = nullptr;
  int64_t armedAtNs_ = 0;  // unscaled time from which a press clicks
};

}  // namespace hd
