#include "platform/scene/json_text.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace hd {

namespace {
// The bytes the nesting scan stops at outside strings and comments: brackets, the start of a string
// and a '/' that may open a comment. Any other byte costs one table look-up.
constexpr auto kCodeBytes = [] {
  std::array<bool, 256> t{};
  for (unsigned char c : {'"', '/', '[', ']', '{', '}'}) t[c] = true;
  return t;
}();

// "line L, column C" of byte `at`, columns counted in bytes from 1.
std::string placeOf(std::string_view text, size_t at) {
  std::string_view before = text.substr(0, at);
  size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  size_t lineStart = before.rfind('\n');
  size_t column = lineStart == std::string_view::npos ? at + 1 : at - lineStart;
  return fmt::format("line {}, column {}", line, column);
}
}  // namespace

std::string nestingProblem(std::string_view text, int maxDepth) {
  // Lines and columns are counted only once a problem is found: the scan itself runs on every load.
  const size_t n = text.size();
  int depth = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (!kCodeBytes[c]) continue;
    if (c == '"') {
      for (++i; i < n && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;  // the escaped byte can't end the string
    } else if (c == '/') {
      if (i + 1 < n && text[i + 1] == '/') {
        i = text.find('\n', i + 2);
        if (i == std::string_view::npos) break;
      } else if (i + 1 < n && text[i + 1] == '*') {
        i = text.find("*/", i + 2);
        if (i == std::string_view::npos) break;
        ++i;
      }
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return fmt::format("nesting deeper than {} levels at {}", maxDepth, placeOf(text, i));
    } else {
      --depth;
    }
  }
  return {};
}

bool parseJsonText(std::string_view text, int maxDepth, JsonDocument& out, std::string& error) {
  std::string what;
  JsonDocument::ParseResult result = out.parse(text, maxDepth, what);
  if (result == JsonDocument::ParseResult::Parsed) return true;
  // The parse stops at the first bracket too deep or the first broken place; a file that nests too
  // deep anywhere is reported as that, so the scan of the whole text (cheap, and only on failure)
  // decides which.
  if (std::string problem = nestingProblem(text, maxDepth); !problem.empty()) {
    error = problem;
    return false;
  }
  if (result == JsonDocument::ParseResult::TooDeep) {
    error = fmt::format("nesting deeper than {} levels", maxDepth);
    return false;
  }
  // what() is "[json.exception.parse_error.101] parse error at line L, column C: ..."; the tag is noise.
  if (size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  error = what;
  return false;
}

}  // namespace hd
