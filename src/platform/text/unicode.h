// Conversion between UTF-8 (how the game writes and prints text) and UTF-16 units (how UI text is
// stored, so that code cutting text unit by unit sees the same units on every platform).
#pragma once

#include <string>
#include <string_view>

namespace hd {

/// UTF-16 units of `utf8`. Each malformed part (a stray continuation byte, a cut or overlong sequence,
/// an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

/// UTF-8 of `utf16`. A surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace hd
