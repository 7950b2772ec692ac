// A UI button: an interactable flag and the bindings a click runs. Clicks, from the window or from a
// script, are queued and delivered at step 4 of the next frame, where they are checked again.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace hd {

class Button : public Component {
 public:
  /// A button that is not interactable ignores clicks.
  bool interactable = true;
  /// Run, in order, by a click that goes through.
  Event onClick;

  /// Queues a click; at step 4 its bindings run unless clickRefusal() then gives a reason.
  void click();
};

/// Why a click on `button` would do nothing now (inactive, disabled, being destroyed, not
/// interactable, or under a non-interactable canvas group); empty when it would go through.
std::string clickRefusal(const Button& button);
/// As above; a button that no longer exists is refused too.
std::string clickRefusal(const Ref<Button>& button);

}  // namespace hd
