// What the window's focus pause needs of the game: whether a level is being played with nothing over
// it (no objective, pause, end or loading screen), and opening its pause screen as Back does there.
#pragma once

namespace hd {

class Engine;

/// A gameplay level runs: its manager is there, the level is not over, and neither its objective nor
/// its pause screen is up, with game time running.
bool levelPlaying(const Engine& engine);
/// Opens the running level's pause screen (GameManager::LevelPause); nothing when none runs.
void pauseLevel(const Engine& engine);

}  // namespace hd
