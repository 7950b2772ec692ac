// The heights the UI's font is rasterised at for a screen: a body bake for ordinary texts and a
// title bake (printable ASCII only) for texts drawn well above it, both growing with the UI's scale
// (pixels per reference unit: 2 on a 2x display of the same window size), so a text is drawn from a
// bake at least about its own size and stays as sharp on a large or high-DPI screen as at 720 pixels.
// Kept free of OpenGL so the choice can be tested.
#pragma once

#include <string_view>

namespace hd {

/// How the font is rasterised: the two bakes' glyph heights and the body bake's oversampling.
struct FontBakes {
  /// Glyph heights in pixels: ordinary texts, and titles.
  float body = 48.0f;
  float title = 120.0f;
  /// Horizontal oversampling of the body bake (sub-pixel placement of small texts; less at large sizes).
  int bodyOversample = 3;
  bool operator==(const FontBakes&) const = default;
};

/// The bakes for a UI drawn at `uiScale` pixels a unit (height / 720): in half steps of the scale
/// (rounded up), 48 and 120 pixels a step, at most 96 and 240 (a 1440-pixel-high screen's).
FontBakes fontBakesFor(float uiScale);

/// Whether `text` drawn `size` pixels high is drawn from the title bake: larger than the body bake by
/// a quarter, and every character one the title bake has (printable ASCII).
bool drawnFromTitleBake(std::string_view text, float size, const FontBakes& bakes);

}  // namespace hd
