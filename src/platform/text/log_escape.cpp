/*
 * Copies text byte by byte, turning a newline into \x0A, for example; a backslash already present
 * is not doubled.
 */
#include "platform/text/log_escape.h"

#include <fmt/format.h>

namespace hd {

std::string escapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // As a signed char, UTF-8 bytes would be negative and pass the test for control bytes.
    auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7F)
      out += fmt::format("\\x{:02X}", byte);
    else
      out.push_back(ch);
  }
  return out;
}

}  // namespace hd
