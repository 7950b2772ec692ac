// The HUD's objective line: on a Text, it shows what the objective screen would show now (the
// manager's TempMessage: the latest task's sub-task text), so the next goal stays on screen after a
// conversation or a cutscene; `Pill`, the line's backing, shows only while there is a text.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class ObjectiveLine : public hd::Component {
 public:
  /// The Text written; none: the Text on this behaviour's own object.
  hd::ObjectRef Line;
  /// Shown while the line has a text, hidden while it has none (may be unset).
  hd::ObjectRef Pill;

  void onFrame() override;
};

}  // namespace game
