// A window session under test keeps its log and desktop settings in the test's own folder and plays
// without a sound card, so it neither reads the developer's settings nor writes the sound warning.
#pragma once

#include <cstdlib>
#include <filesystem>

inline void keepWindowSessionIn(const std::filesystem::path& folder) {
  setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}
