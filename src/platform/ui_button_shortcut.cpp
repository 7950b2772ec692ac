/*
 * Turns a press of a named virtual input button into a click on the Button of the same object. The
 * input system is looked up once in onStart, which also warns about an unusable setup; onFrame
 * then skips such a setup silently.
 */
#include "platform/ui_button_shortcut.h"

#include "platform/engine.h"
#include "platform/packages/virtual_input.h"
#include "platform/ui_button.h"

namespace hd {

void ButtonShortcut::onStart() {
  input_ = engine().findSystem<VirtualInput>();
  if (buttonName.empty())
    engine().log().warning("ButtonShortcut on '{}' has no buttonName: it clicks nothing", object().path());
  else if (!input_)
    engine().log().warning("ButtonShortcut on '{}': the engine has no virtual input, '{}' clicks nothing",
                           object().path(), buttonName);
}

void ButtonShortcut::onFrame() {
  if (!input_ || buttonName.empty() || !input_->buttonDown(buttonName)) return;
  // Looked up at each press, so a Button added after the start is found.
  if (Ref<Button> button = object().getComponent<Button>())
    button->click();
  else
    engine().log().warning("ButtonShortcut on '{}' has no Button on its object: '{}' clicks nothing", object().path(),
                           buttonName);
}

}  // namespace hd
