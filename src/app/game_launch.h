// One launch of the game, as the headless game and the window start it: the data folder, the game's
// statics at their launch values, terminal output, the engine set up and the first scene loaded.
#pragma once

#include <filesystem>
#include <ostream>

#include "app/command_options.h"

namespace hd {

class Engine;

/// Starts a launch on `engine` (see setUpGameEngine for `headless`) and returns the data folder in
/// `dataDir`. False after one "homeday: ..." line on `err`, or the failed load's own error line.
bool startGame(Engine& engine, const CommandOptions& options, bool headless, std::filesystem::path& dataDir,
               std::ostream& err);

}  // namespace hd
