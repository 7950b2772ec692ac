/*
 * Forwards a UI control's press by name, looking the virtual input system up on each call and
 * keeping no pointer to it, so an engine without that system gets a warning, not a null
 * dereference.
 */
#include "platform/packages/virtual_button.h"

#include "platform/core/engine.h"
#include "platform/packages/virtual_input.h"

namespace hd {

void VirtualButton::press() {
  if (buttonName.empty()) {
    engine().log().warning("VirtualButton on '{}' has no buttonName: the press does nothing", object().path());
    return;
  }
  VirtualInput* input = engine().findSystem<VirtualInput>();
  if (!input) {
    engine().log().warning("VirtualButton on '{}': the engine has no virtual input, '{}' is not pressed",
                           object().path(), buttonName);
    return;
  }
  input->press(buttonName);
}

}  // namespace hd
