// `homeday --headless`: the game without a window, from the build's first scene, one fixed-length frame
// at a time in real time, until it quits or is interrupted (SIGINT, SIGTERM). Debug lines go to the
// terminal (warnings and errors; info too with --verbose) and to the --log-file.
#pragma once

#include <ostream>

#include "app/command_options.h"

namespace hd {

/// 0 when the game quit or was interrupted, 1 when it could not start (the message on `err`).
int runHeadlessGame(const CommandOptions& options, std::ostream& err);

}  // namespace hd
