// Where a UI text goes in its rectangle, without a font: the size it is drawn at (wrapped to the
// rect's width, then shrunk step by step down to half its size while it still overflows) and the
// place of its block and of each line for its alignment. What is still too big at half size is
// clipped to the rect by the renderer.
#pragma once

#include <functional>
#include <glm/vec2.hpp>

#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace hd {

/// The smallest size a text is shrunk to, as a fraction of its own size.
inline constexpr float kMinTextFitScale = 0.5f;

/// The size (width of its widest line, height) a text takes at `fontSize` wrapped to `wrapWidth`.
using TextMeasure = std::function<glm::vec2(float fontSize, float wrapWidth)>;

/// The font size a text is drawn at in a `box`-sized rect: `fontSize` when it fits wrapped to the
/// box's width, else the largest of fontSize × 0.9^n that fits, but at least fontSize ×
/// kMinTextFitScale.
float fittedFontSize(glm::vec2 box, float fontSize, const TextMeasure& measure);

/// The top-left corner, in pixels with y up (so the block hangs down from it), of a block of `size`
/// aligned in `rect`. A block larger than the rect starts at its left or top edge, so its beginning
/// shows.
glm::vec2 alignedBlockOrigin(const PixelRect& rect, glm::vec2 size, TextAlignment alignment);

/// How far right of the block's left edge a line of `lineWidth` starts in a block `blockWidth` wide.
float alignedLineOffset(float blockWidth, float lineWidth, TextAlignment alignment);

}  // namespace hd
