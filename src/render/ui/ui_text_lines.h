// The lines a UI text is drawn in: broken as ImGui's own wrapping breaks them, so that each line can
// be aligned on its own (ImGui draws wrapped text flush left).
#pragma once

#include <utility>
#include <vector>

struct ImFont;

namespace hd {

/// A line's bytes [first, second), blanks at its end left out.
using TextLine = std::pair<const char*, const char*>;

/// The lines the UTF-8 text [begin, end) breaks into at `size` px in `font`, `wrap` px wide: at each
/// newline, and between words where the next word would pass the width (inside a word only when it is
/// wider than a line; a line holds at least one character); blanks after a break are dropped.
std::vector<TextLine> wrappedLines(const ImFont& font, float size, float wrap, const char* begin, const char* end);

}  // namespace hd
