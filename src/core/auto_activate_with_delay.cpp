/*
 * Waits in a sequence, then sets the target's state; any ActionType other than Activate switches
 * it off.
 */
#include "core/auto_activate_with_delay.h"

#include "platform/core/scene_object.h"

namespace game {

void AutoActivateWithDelay::onStart() { startSequence(DoAction(), "DoAction"); }

hd::Sequence AutoActivateWithDelay::DoAction() {
  co_await hd::waitSeconds(Delay);
  _Object->setActive(ActionType == Type::Activate);
}

}  // namespace game
