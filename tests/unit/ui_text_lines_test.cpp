// The lines a UI text is drawn in, with ImGui's built-in font (every glyph 7 px wide at its 13 px),
// built on the CPU only: breaks at newlines and between words, inside a word only when it is wider
// than a line, at least one whole character a line, blanks at breaks dropped.
#include "render/ui/ui_text_lines.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace {

class TextLines : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    atlas_ = new ImFontAtlas;
    font_ = atlas_->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas_->GetTexDataAsAlpha8(&pixels, &w, &h);  // builds the glyphs
  }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }

  // The lines of `text` at the font's own size, `chars` glyphs wide (and a little more).
  static std::vector<std::string> lines(const std::string& text, float chars) {
    std::vector<std::string> out;
    for (const hd::TextLine& l : hd::wrappedLines(*font_, font_->FontSize, chars * 7.0f + 3.0f, text.data(),
                                                  text.data() + text.size()))
      out.emplace_back(l.first, l.second);
    return out;
  }

  static inline ImFontAtlas* atlas_ = nullptr;
  static inline ImFont* font_ = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(TextLines, BreakBetweenWordsAtNewlinesAndInsideAWordOnlyWhenItIsTooLong) {
  struct Case {
    std::string text;
    float chars;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
      {"aaa bbb ccc", 20, {"aaa bbb ccc"}},
      {"aaa   bbb", 4, {"aaa", "bbb"}},  // the blanks at the break are dropped
      {"a\n\nb", 20, {"a", "", "b"}},    // an empty line between two newlines
      {"abc\n", 20, {"abc"}},            // a last newline starts no line
      {"ab   \ncd", 20, {"ab", "cd"}},   // blanks before a newline left out
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"", 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(lines(c.text, c.chars), c.expected);
  }
}

TEST_F(TextLines, ALineNarrowerThanOneCharacterStillTakesAWholeCharacter) {
  // No glyph fits in 1 px: one character a line, a two-byte one kept whole.
  std::vector<std::string> out;
  const std::string text = "a\xC3\xA9" "b";
  for (const hd::TextLine& l : hd::wrappedLines(*font_, font_->FontSize, 1.0f, text.data(), text.data() + text.size()))
    out.emplace_back(l.first, l.second);
  EXPECT_EQ(out, (Lines{"a", "\xC3\xA9", "b"}));
}

}  // namespace
