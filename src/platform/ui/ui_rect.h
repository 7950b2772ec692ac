// The anchored rectangle of a UI element: where it sits inside its parent's rectangle, for a parent of
// any size. Pixel rectangles have their origin at the bottom left of the screen, y up.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace hd {

/// A rectangle in pixels: (x, y) is its bottom-left corner.
struct PixelRect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  bool operator==(const PixelRect&) const = default;
};

class Rect : public Component {
 public:
  /// Where the rectangle's corners are anchored, as fractions of the parent's size (0,0 bottom left).
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  /// The point the rectangle is placed and sized about, as fractions of its own size.
  glm::vec2 pivot{0.5f, 0.5f};
  /// Offset of the pivot from the anchor point, in pixels.
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  /// Size in pixels beyond the anchors' span (the full size when both anchors coincide).
  glm::vec2 sizeDelta{100.0f, 100.0f};

  /// This rectangle inside a parent rectangle.
  PixelRect rectIn(const PixelRect& parent) const;
};

/// The rectangle of `rect` on a screen of `screen`: placed in the rectangle of the nearest ancestor
/// object that has a Rect, or in the screen when none has.
PixelRect screenRect(const Rect& rect, const PixelRect& screen);

}  // namespace hd
