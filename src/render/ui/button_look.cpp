/*
 * Reduces the pointer to one hovered button index, compares each draw with it to pick a look, and
 * shifts the draw's colour to suit.
 */
#include "render/ui/button_look.h"

namespace hd {

int hoveredButton(const UiFrame& frame, const PointerState& pointer) {
  if (!pointer.known) return -1;
  const UiButtonTarget* target = buttonTargetAt(frame, pointer.at.x, pointer.at.y);
  return target ? static_cast<int>(target - frame.buttons.data()) : -1;
}

ButtonLook lookOf(const UiDraw& d, int hovered, bool down) {
  // Tested before the pointer, so a refusing button neither lightens nor darkens under it.
  if (d.dimmed) return ButtonLook::Refused;
  // Without the first test, a draw with button -1 would match hovered -1 and light up while
  // nothing is hovered.
  if (d.button < 0 || d.button != hovered) return ButtonLook::Normal;
  return down ? ButtonLook::Pressed : ButtonLook::Hovered;
}

Color lookedColor(const Color& c, ButtonLook look) {
  switch (look) {
    case ButtonLook::Normal: return c;
    case ButtonLook::Refused: {
      const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
      const Color greyed = lerp(c, Color{grey, grey, grey, c.a}, 0.7f);
      return {greyed.r * 0.7f, greyed.g * 0.7f, greyed.b * 0.7f, c.a * 0.6f};
    }
    case ButtonLook::Hovered: return {c.r + (1 - c.r) * 0.15f, c.g + (1 - c.g) * 0.15f, c.b + (1 - c.b) * 0.15f, c.a};
    case ButtonLook::Pressed: return {c.r * 0.8f, c.g * 0.8f, c.b * 0.8f, c.a};
  }
  return c;
}

}  // namespace hd
