// An on-screen virtual button: binds a UI control to a named virtual button, so a Button's onClick
// ({"call": "#enter.VirtualButton/Press"}) raises "A" in the frame the click is delivered.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace hd {

class VirtualButton : public Component {
 public:
  /// The name game code asks VirtualInput::buttonDown about ("A").
  std::string buttonName;

  /// Presses the button in the engine's VirtualInput. An empty name, or an engine without the virtual
  /// input package, writes a warning and presses nothing.
  void press();
};

}  // namespace hd
