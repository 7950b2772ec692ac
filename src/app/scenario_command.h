// `homeday run SCRIPT...`: each script read and checked first, then played in turn against a fresh
// headless engine and, unless --data-dir (or the script's header line) names one, a fresh data folder
// removed afterwards. A script's header line gives its own content and data folders.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/command_options.h"

namespace hd {

/// Prints the scripts' output to `out` and problems with the command itself to `err`. Returns the
/// worst status: 0 all held, 1 an expectation failed, 2 a script (or the content) is wrong.
int runScenarioCommand(const CommandOptions& options, const std::vector<std::string>& scripts, std::ostream& out,
                       std::ostream& err);

}  // namespace hd
