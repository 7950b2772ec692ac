// `homeday` with a window: the game from the build's first scene in a desktop window, one measured
// frame at a time (clamped to kMaxFrameSeconds), drawn at step 10, until the window is closed or the
// game quits. The keyboard is the virtual input's device; F11 toggles full screen; F12 writes a
// time-stamped PNG into the data folder. With --screenshot: a hidden window draws --frames frames of
// 1/60 s, as deterministic as a headless run, writes the last one as a PNG and exits. With --record
// FILE: frames of the fixed frame time paced in real time, stepped loads, and what the player does
// written to FILE as a scenario script (session_recorder.h). The session's debug log goes to the
// state folder too (session_log.h).
#pragma once

#include <functional>
#include <ostream>

#include "app/command_options.h"

namespace hd {

class Engine;
struct UiFrame;

/// Called at the top of every frame, before the window's events are read, with the engine, the UI on
/// screen (what clicks are aimed at) and the frame's number from 1; false closes the window. Tests
/// push synthetic SDL events through it.
using WindowFrameHook = std::function<bool(Engine& engine, const UiFrame& shown, int frame)>;

/// 0 when the game quit, the window was closed or the screenshot was written; 1 when it could not
/// start or the screenshot could not be written (the message on `err`).
int runWindowGame(const CommandOptions& options, std::ostream& err, const WindowFrameHook& hook = {});

}  // namespace hd
