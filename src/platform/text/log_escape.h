// Makes outside text (keys, URLs, file contents) safe to put in a debug line: a line is read back one
// per line, so a newline or other control byte inside it must not split or garble it.
#pragma once

#include <string>
#include <string_view>

namespace hd {

/// `text` with every control byte (below 0x20, and 0x7F) written as \xNN; everything else, UTF-8
/// included, is kept as it is.
std::string escapeForLog(std::string_view text);

}  // namespace hd
