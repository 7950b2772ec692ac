// Parsing scene-file text into JSON safely: nesting is measured by a cheap scan before the parser runs
// (copying and dumping nlohmann::json recurse once per level, so very deep input would overflow the
// stack), and parse errors carry line and column.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace hd {

/// The place where `text` first nests arrays and objects deeper than `maxDepth`, as
/// "nesting deeper than N levels at line L, column C"; empty when it doesn't. Brackets inside strings
/// and comments don't count.
std::string nestingProblem(std::string_view text, int maxDepth);

/// Parses `text` (comments allowed) after checking its nesting. False with `error` set
/// ("parse error at line L, column C: ...") when it is not JSON or nests too deep.
bool parseJsonText(std::string_view text, int maxDepth, nlohmann::json& out, std::string& error);

}  // namespace hd
