#include "platform/packages/button_shortcut.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/packages/virtual_input.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_pointer_refusal.h"
#include "platform/ui/ui_rect.h"

namespace hd {

void ButtonShortcut::onActivate() {
  armedAtNs_ = engine().time().unscaledTimeNs + secondsToNs(std::max(0.0f, armSeconds));
}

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
  if (engine().time().unscaledTimeNs < armedAtNs_) return;
  if (Ref<Button> button = object().getComponent<Button>()) {
    if (!covered()) button->click();
  } else
    engine().log().warning("ButtonShortcut on '{}' has no Button on its object: '{}' clicks nothing", object().path(),
                           buttonName);
}

// As a finger or a mouse would find it: a panel shown over the button's middle (a pause or end screen
// over the HUD) takes the press, so the shortcut of a control the player cannot see does nothing.
bool ButtonShortcut::covered() const {
  Ref<Rect> rect = object().getComponent<Rect>();
  if (!rect) return false;
  const PixelRect r = screenRect(*rect, kUiReferenceScreen);
  return uiCoverAt(engine(), object(), {r.x + r.width / 2, r.y + r.height / 2}, kUiReferenceScreen) != nullptr;
}

}  // namespace hd
