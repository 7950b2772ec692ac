/*
 * Queues button clicks and decides whether a button may take one. A click is tested when the
 * queued input runs, not when it is requested, so a button disabled in between ignores it.
 */
#include "platform/ui_button.h"

#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/ui_canvas_group.h"

namespace hd {

void Button::click() {
  Ref<Button> self = ref<Button>();
  // The closure holds a Ref, since the button may be gone by the time it runs.
  engine().queueInput([self] {
    Button* button = self.get();
    if (!button || !clickRefusal(*button).empty()) return;
    // A binding may change the button's bindings or destroy it; run the list as it was clicked.
    Event bindings = button->onClick;
    bindings.invoke();
  });
}

// The first failing check supplies the reason; an empty string means the click is accepted.
std::string clickRefusal(const Button& button) {
  const SceneObject& o = button.object();
  if (!o.activeInHierarchy()) return fmt::format("'{}' is inactive", o.path());
  if (o.beingDestroyed()) return fmt::format("'{}' is being destroyed", o.path());
  if (!button.enabled()) return fmt::format("the Button on '{}' is disabled", o.path());
  if (!button.interactable) return fmt::format("the Button on '{}' is not interactable", o.path());
  if (const SceneObject* p = blockingCanvasGroupOwner(o))
    return fmt::format("'{}' is under the non-interactable canvas group on '{}'", o.path(), p->path());
  return {};
}

std::string clickRefusal(const Ref<Button>& button) {
  if (const Button* b = button.get()) return clickRefusal(*b);
  return "the button no longer exists";
}

}  // namespace hd
