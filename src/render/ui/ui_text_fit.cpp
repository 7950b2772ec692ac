#include "render/ui/ui_text_fit.h"

#include <algorithm>

namespace hd {
namespace {

// Each is also how much of the free space goes before the block: none, half, all.
enum class Column { Left = 0, Center = 1, Right = 2 };
enum class Row { Upper = 0, Middle = 1, Lower = 2 };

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

// The free space before a thing of `size` in `room` (never negative): `halves` halves of it.
float lead(float room, float size, int halves) { return std::max(0.0f, room - size) * static_cast<float>(halves) / 2; }

}  // namespace

float fittedFontSize(glm::vec2 box, float fontSize, const TextMeasure& measure) {
  const float smallest = fontSize * kMinTextFitScale;
  const float wrap = std::max(box.x, 1.0f);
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
  const float top = rect.y + rect.height - lead(rect.height, size.y, static_cast<int>(row));
  return {x, top};
}

float alignedLineOffset(float blockWidth, float lineWidth, TextAlignment alignment) {
  return lead(blockWidth, lineWidth, static_cast<int>(columnOf(alignment)));
}

}  // namespace hd
