/*
 * Cuts a text into byte ranges, one per drawn line, by asking ImGui's word wrapper for each break
 * and then stepping over the blanks or newline found there. The ranges point into the caller's
 * text, which must outlive them.
 */
#include "render/ui/ui_text_lines.h"

#include <imgui.h>

#include <algorithm>

namespace hd {

std::vector<TextLine> wrappedLines(const ImFont& font, float size, float wrap, const char* begin, const char* end) {
  std::vector<TextLine> lines;
  const float scale = size / font.FontSize;
  const char* s = begin;
  while (s < end) {
    const char* newline = std::find(s, end, '\n');
    const char* lineEnd = font.CalcWordWrapPositionA(scale, s, newline, wrap);
    if (lineEnd == s && s < newline) {  // not even one character fits: take one anyway
      ++lineEnd;
      while (lineEnd < newline && (static_cast<unsigned char>(*lineEnd) & 0xC0) == 0x80) ++lineEnd;
    }
    const char* trimmed = lineEnd;
    while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\t')) --trimmed;
    lines.emplace_back(s, trimmed);
    s = lineEnd;
    while (s < newline && (*s == ' ' || *s == '\t')) ++s;  // blanks after a break
    // "a\n\nb" gives three lines, the middle one empty; a newline ending the text adds none.
    if (s == newline && s < end) ++s;
  }
  return lines;
}

}  // namespace hd
