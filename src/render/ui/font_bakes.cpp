/*
 * Picks glyph heights from the UI scale and the bake for each text.
 */
#include "render/ui/font_bakes.h"

#include <algorithm>
#include <cmath>

namespace hd {

FontBakes fontBakesFor(float uiScale) {
  const float scale = std::isfinite(uiScale) ? uiScale : 1.0f;
  // The small subtraction absorbs rounding noise: scale 1.0001 stays at step 1, while 1.1 goes up
  // to 1.5.
  const float step = std::clamp(std::ceil(scale * 2.0f - 1e-3f) / 2.0f, 0.5f, 2.0f);
  return {48.0f * step, 120.0f * step, step <= 1.0f ? 3 : step <= 1.5f ? 2 : 1};
}

bool drawnFromTitleBake(std::string_view text, float size, const FontBakes& bakes) {
  if (size <= bakes.body * 1.25f) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace hd
