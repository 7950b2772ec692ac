#include "platform/ui/ui_button.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_pointer_refusal.h"

namespace hd {

void Button::click() {
  Ref<Button> self = ref<Button>();
  engine().queueInput([self] {
    Button* button = self.get();
    if (!button || !clickRefusal(*button).empty()) return;
    // A binding may change the button's bindings or destroy it; run the list as it was clicked.
    Event bindings = button->onClick;
    bindings.invoke();
  });
}

std::string clickRefusal(const Button& button) { return pointerRefusal(button, "Button", button.interactable); }

std::string clickRefusal(const Ref<Button>& button) {
  if (const Button* b = button.get()) return clickRefusal(*b);
  return "the button no longer exists";
}

}  // namespace hd
