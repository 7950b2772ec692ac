/*
 * Converts a label's text between stored UTF-16 and the callers' UTF-8.
 */
#include "platform/ui/ui_text.h"

#include "platform/text/unicode.h"

namespace hd {

std::string Text::text() const { return utf16ToUtf8(text_); }

void Text::setText(std::string_view utf8) { text_ = utf8ToUtf16(utf8); }

}  // namespace hd
