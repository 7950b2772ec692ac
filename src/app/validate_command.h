// `homeday validate [DIR]`: the command's front end over the engine's content checker
// (platform/scene/scene_validator.h), which also reads the window's score file: its output lines, its
// counts and its exit status.
#pragma once

#include <filesystem>
#include <ostream>

#include "platform/scene/scene_validator.h"

namespace hd {

/// Registers the engine's own types (the game's types and rules must be registered before), validates
/// `contentRoot` and its audio/scores.json, prints one line per problem and a last line "N problems in M files" or "no problems
/// in S scenes and P prefabs" to `out`. Returns 1 when there are problems, 0 when none, and 2, after
/// one line on `err`, when `contentRoot` is not a folder.
int runValidateCommand(const std::filesystem::path& contentRoot, std::ostream& out, std::ostream& err,
                       const ValidationRules& rules = ValidationRules::instance());

}  // namespace hd
