/*
 * Converts text between UTF-8 and UTF-16 and never fails: what cannot be decoded turns into U+FFFD
 * and the scan goes on. Each direction decodes one code point at a time and encodes it again for
 * the other side. The append helpers check nothing, so the loops must hand them only values up to
 * U+10FFFF that are not surrogates.
 */
#include "platform/text/unicode.h"

#include <cstdint>

namespace hd {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

void appendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    // U+1F600 leaves 0xF600 here; its top ten bits give 0xD83D and its low ten 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::u16string utf8ToUtf16(std::string_view in) {
  std::u16string out;
  // Enough for any input: one to three bytes give one unit at most, and four give two.
  out.reserve(in.size());
  size_t i = 0;
  while (i < in.size()) {
    auto b0 = static_cast<uint8_t>(in[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    // The length and the allowed range of the second byte exclude overlong forms, encoded
    // surrogates and values above U+10FFFF; a sequence that breaks off yields one U+FFFD for
    // the bytes read so far (the "maximal subpart"), and decoding resumes at the breaking byte.
    int length = 0;
    uint8_t lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      length = 2;
      cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      length = 3;
      cp = b0 & 0x0F;
      if (b0 == 0xE0) lo = 0xA0;
      if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      length = 4;
      cp = b0 & 0x07;
      if (b0 == 0xF0) lo = 0x90;
      if (b0 == 0xF4) hi = 0x8F;
    }
    ++i;
    if (length == 0) {
      out.push_back(kReplacement);
      continue;
    }
    int got = 1;
    while (got < length && i < in.size()) {
      auto b = static_cast<uint8_t>(in[i]);
      if (b < lo || b > hi) break;
      cp = (cp << 6) | (b & 0x3F);
      // Only the second byte has a narrowed range; the ones after it may be anything from 0x80 to
      // 0xBF.
      lo = 0x80;
      hi = 0xBF;
      ++i;
      ++got;
    }
    appendUtf16(out, got == length ? cp : kReplacement);
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
  std::string out;
  // Only a starting size: one unit can take up to three bytes, so the string may still grow.
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t u = in[i];
    // A high surrogate that ends the input fails the bounds test and falls to the replacement
    // branch.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < in.size() && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (in[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      appendUtf8(out, kReplacement);
    } else {
      appendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace hd
