/*
 * Puts a flat scan ahead of the JSON parser. parseJsonText first has nestingProblem walk the text
 * byte by byte with a small state machine, and parses only if that finds nothing. Too deep nesting
 * and a parse error both end as false plus a readable message, with out left untouched.
 */
#include "platform/json_text.h"

#include <fmt/format.h>

namespace hd {

std::string nestingProblem(std::string_view text, int maxDepth) {
  enum class State { Code, String, Escape, LineComment, BlockComment };
  State state = State::Code;
  int depth = 0;
  size_t line = 1, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
    switch (state) {
      case State::Code:
        if (c == '"') {
          state = State::String;
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
          state = text[i + 1] == '/' ? State::LineComment : State::BlockComment;
          ++i;
          ++column;
        } else if (c == '[' || c == '{') {
          if (++depth > maxDepth) return fmt::format("nesting deeper than {} levels at line {}, column {}", maxDepth, line, column);
        } else if (c == ']' || c == '}') {
          --depth;
        }
        break;
      case State::String:
        if (c == '\\')
          state = State::Escape;
        else if (c == '"')
          state = State::Code;
        break;
      // Skipping one character is enough: it keeps an escaped quote from ending the string, and
      // the digits of a longer escape are plain string content.
      case State::Escape: state = State::String; break;
      case State::LineComment:
        if (c == '\n') state = State::Code;
        break;
      case State::BlockComment:
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
          state = State::Code;
          ++i;
          ++column;
        }
        break;
    }
  }
  return {};
}

bool parseJsonText(std::string_view text, int maxDepth, nlohmann::json& out, std::string& error) {
  if (std::string problem = nestingProblem(text, maxDepth); !problem.empty()) {
    error = problem;
    return false;
  }
  try {
    out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // what() is "[json.exception.parse_error.101] parse error at line L, column C: ..."; the tag is noise.
    std::string what = e.what();
    if (size_t close = what.find("] "); what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    error = what;
    return false;
  }
  return true;
}

}  // namespace hd
