/*
 * Runs an event's bindings in list order, each one a built-in setter or a named operation on a
 * component. A target that is gone is skipped, so the bindings after it still run.
 */
#include "platform/event.h"

#include "platform/engine.h"

namespace hd {

void Event::invoke() const {
  for (const Binding& b : bindings_) {
    bool onObject = b.builtin == Binding::Builtin::SetActive;
    uint32_t engineId = onObject ? b.object.id().engine : b.component.id().engine;
    // The id comes from the handle, since a target that is gone can't be asked for its engine; if
    // no engine has that id, the skip goes unlogged.
    Engine* engine = Engine::byId(engineId);
    if (onObject ? !b.object : !b.component) {
      if (engine) engine->log().error("Event: the target of '{}' no longer exists", b.call);
      continue;
    }
    switch (b.builtin) {
      case Binding::Builtin::SetActive:
        b.object->setActive(std::get<bool>(b.arg));
        break;
      case Binding::Builtin::SetEnabled:
        b.component->setEnabled(std::get<bool>(b.arg));
        break;
      case Binding::Builtin::None: {
        Component& c = *b.component;
        c.engine().guarded(c, b.operation->name.c_str(), [&] { b.operation->call(c, b.arg); });
        break;
      }
    }
  }
}

}  // namespace hd
