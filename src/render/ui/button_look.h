// How a button's state shows: what is drawn on a button or under it (its image, its label) is greyed
// while the button refuses clicks, lighter while the pointer is over it, darker while the left button
// is held there. Only the window knows the pointer; a screenshot has none.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/color.h"
#include "render/ui/ui_layout.h"

namespace hd {

enum class ButtonLook { Normal, Refused, Hovered, Pressed };

/// The mouse as the buttons' looks read it (ui_pointer.h), in drawable pixels from the bottom left.
struct PointerState {
  /// False when the pointer's place is not known (a screenshot, the mouse outside the window).
  bool known = false;
  glm::vec2 at{0.0f};
  bool down = false;
};

/// The index in frame.buttons of the button the pointer is over: the topmost one holding it, provided
/// it takes clicks; -1 when none does (or the topmost there refuses them).
int hoveredButton(const UiFrame& frame, const PointerState& pointer);

/// The look of draw `d` when button `hovered` (an index, or -1) is under a pointer held down or not.
ButtonLook lookOf(const UiDraw& d, int hovered, bool down);

/// `c` as drawn in `look`: refused greyed towards its own brightness, at 70 % of it and 60 % alpha;
/// hovered 15 % of the way to white; pressed at 80 % brightness. Alpha is kept but for refused.
Color lookedColor(const Color& c, ButtonLook look);

}  // namespace hd
