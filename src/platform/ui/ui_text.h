// A UI text label. The text is kept as UTF-16 units, so code that types or cuts text unit by unit
// behaves the same everywhere; it is set and read as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace hd {

/// Where a text sits in its rectangle: a row (upper, middle, lower) and a column (left, centre, right).
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Component {
 public:
  Color color;
  /// Glyph height in pixels.
  int fontSize = 14;
  /// Wrapped lines are aligned to the same side as the block.
  TextAlignment alignment = TextAlignment::MiddleCenter;

  /// The text as UTF-8; a surrogate without its partner reads as U+FFFD (how it is drawn, too).
  std::string text() const;
  /// Sets the text from UTF-8 (malformed bytes become U+FFFD).
  void setText(std::string_view utf8);
  /// The stored UTF-16 units, unpaired surrogates included.
  const std::u16string& utf16() const { return text_; }
  void setUtf16(std::u16string units) { text_ = std::move(units); }

 private:
  std::u16string text_;
};

}  // namespace hd
