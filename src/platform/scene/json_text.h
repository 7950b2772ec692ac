// Parsing scene-file text safely: nesting is capped (copying and dumping nlohmann::json recurse once
// per level, so values from very deep input would overflow the stack), a file nesting too deep is
// refused wherever its syntax breaks, and errors carry line and column.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene/json_document.h"

namespace hd {

/// The place where `text` first nests arrays and objects deeper than `maxDepth`, as
/// "nesting deeper than N levels at line L, column C"; empty when it doesn't. Brackets inside strings
/// and comments don't count.
std::string nestingProblem(std::string_view text, int maxDepth);

/// Parses `text` (comments allowed) into `out`. False with `error` set when it nests too deep (the
/// nestingProblem message, even where the text is broken before that place) or is not JSON
/// ("parse error at line L, column C: ...").
bool parseJsonText(std::string_view text, int maxDepth, JsonDocument& out, std::string& error);

}  // namespace hd
