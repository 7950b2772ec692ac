// `homeday` with a window: the game from the build's first scene in a desktop window, one measured
// frame at a time (clamped to kMaxFrameSeconds), drawn at step 10, until the window is closed or the
// game quits. The keyboard is the virtual input's device; F11 toggles full screen; F12 writes a
// time-stamped PNG into the data folder. With --screenshot: a hidden window draws --frames frames of
// 1/60 s, as deterministic as a headless run, writes the last one as a PNG and exits.
#pragma once

#include <ostream>

#include "app/command_options.h"

namespace hd {

/// 0 when the game quit, the window was closed or the screenshot was written; 1 when it could not
/// start or the screenshot could not be written (the message on `err`).
int runWindowGame(const CommandOptions& options, std::ostream& err);

}  // namespace hd
