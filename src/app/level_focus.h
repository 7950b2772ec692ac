// What the window's focus pause needs of the game: whether a level is being played with nothing over
// it (no objective, pause, end or loading screen), and opening its pause screen as Back does there;
// and the window's focus changes carried out on the game with their log lines, the same for the
// window and for a script's `focus lost` / `focus back` (a recorded session's).
#pragma once

#include "render/settings/focus_pause.h"

namespace hd {

class Engine;

/// A gameplay level runs: its manager is there, the level is not over, and neither its objective nor
/// its pause screen is up, with game time running.
bool levelPlaying(const Engine& engine);
/// Opens the running level's pause screen (GameManager::LevelPause); nothing when none runs.
void pauseLevel(const Engine& engine);

/// The window lost the focus, with pausing on focus loss `enabled`: asks `focus`, logs what it answers
/// and opens the level's pause screen when that is the answer. Holding the sound for StandStill (and
/// running no frames) is the caller's.
FocusPause::Act loseFocus(FocusPause& focus, bool enabled, Engine& engine);
/// The window has the focus again: logs that the game goes on when it stood still (Resume).
FocusPause::Act regainFocus(FocusPause& focus, Engine& engine);

}  // namespace hd
