// One launch of the game, as the headless game and the window start it: the data folder, the game's
// statics at their launch values, terminal output, the engine set up and the first scene loaded.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>

#include "app/command_options.h"

namespace hd {

class Engine;

/// Starts a launch on `engine` (see setUpGameEngine for `headless`) and returns the data folder in
/// `dataDir`. False after one "homeday: ..." line on `err`, or the failed load's own error line.
/// `beforeFirstScene`, when given, runs once the engine is set up, just before the first scene loads.
bool startGame(Engine& engine, const CommandOptions& options, bool headless, std::filesystem::path& dataDir,
               std::ostream& err, const std::function<void()>& beforeFirstScene = {});

}  // namespace hd
