/*
 * Finds a font size by trying smaller ones against a caller's measuring function, and places
 * blocks and lines by sharing out the free space around them. Both placing functions split an
 * alignment into column and row and let lead() do the arithmetic.
 */
#include "render/ui_text_fit.h"

#include <algorithm>

namespace hd {
namespace {

// The order matters here and in Row: the values are passed to lead() as `where`, with 0 for no
// space before, 1 for half and 2 for all.
enum class Column { Left, Center, Right };
enum class Row { Upper, Middle, Lower };

Column columnOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::MiddleLeft:
    case TextAlignment::LowerLeft: return Column::Left;
    case TextAlignment::UpperRight:
    case TextAlignment::MiddleRight:
    case TextAlignment::LowerRight: return Column::Right;
    default: return Column::Center;
  }
}

Row rowOf(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft:
    case TextAlignment::UpperCenter:
    case TextAlignment::UpperRight: return Row::Upper;
    case TextAlignment::LowerLeft:
    case TextAlignment::LowerCenter:
    case TextAlignment::LowerRight: return Row::Lower;
    default: return Row::Middle;
  }
}

// The free space before a thing of `size` in `room`, for where it is put; never negative.
float lead(float room, float size, int where) {
  const float free = std::max(0.0f, room - size);
  // With room 100 and size 40 this gives 0, 30 or 60; with size 140 it gives 0 for each.
  return where == 0 ? 0.0f : where == 1 ? free / 2 : free;
}

}  // namespace

float fittedFontSize(glm::vec2 box, float fontSize, const TextMeasure& measure) {
  const float smallest = fontSize * kMinTextFitScale;
  const float wrap = std::max(box.x, 1.0f);
  // From 20 the sizes tried are 20, 18, 16.2 and so on to about 10.6, seven at most; then 10 is
  // returned unmeasured. A size of 0 skips the loop.
  for (float size = fontSize; size > smallest; size *= 0.9f) {
    const glm::vec2 used = measure(size, wrap);
    // Half a pixel of slack: measured widths are sums of rounded advances.
    if (used.x <= box.x + 0.5f && used.y <= box.y + 0.5f) return size;
  }
  return smallest;
}

glm::vec2 alignedBlockOrigin(const PixelRect& rect, glm::vec2 size, TextAlignment alignment) {
  const Column column = columnOf(alignment);
  const Row row = rowOf(alignment);
  const float x = rect.x + lead(rect.width, size.x, static_cast<int>(column));
  // With y up, the space above is taken off the top edge: a 40 high block at the bottom of a
  // rectangle from 10 to 110 gets its top at 50.
  const float top = rect.y + rect.height - lead(rect.height, size.y, static_cast<int>(row));
  return {x, top};
}

float alignedLineOffset(float blockWidth, float lineWidth, TextAlignment alignment) {
  return lead(blockWidth, lineWidth, static_cast<int>(columnOf(alignment)));
}

}  // namespace hd
