// The desktop settings on disk: $XDG_CONFIG_HOME/homeday/settings.json (~/.config when unset), JSON with
// a version. Saving writes a temporary file beside it, flushes it to the disk and renames it over the
// old one, so a crash at any moment leaves either the old file or the new one, never half of one.
// A file that cannot be read as these settings (not JSON, a wrong type or value, another version) is
// renamed aside (settings.json.damaged) and the defaults are used, with one message saying so.
// Fields this version does not know are skipped, each named in that message.
#pragma once

#include <filesystem>
#include <string>

#include "render/settings/desktop_settings.h"

namespace hd {

inline constexpr int kSettingsVersion = 1;

/// $XDG_CONFIG_HOME/homeday/settings.json, or ~/.config/homeday/settings.json; empty when neither
/// XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path defaultSettingsPath();

std::string settingsToJson(const DesktopSettings& settings);

struct SettingsRead {
  DesktopSettings settings;
  /// Empty when the file was read as it is (or was not there); else the one message to show.
  std::string message;
  /// The file was damaged and has been moved here (empty otherwise).
  std::filesystem::path movedTo;
};

/// Reads the settings at `path`; a missing file is the defaults without a message.
SettingsRead readSettingsFile(const std::filesystem::path& path);

/// Removes the temporary files a save cut off by a crash left beside `path` (`settings.json.tmp-PID`
/// of a process that is no longer running); those of a running process (another copy of the game
/// saving now) stay. Returns how many went.
int removeStaleSettingsTemps(const std::filesystem::path& path);

/// Writes `settings` to `path` atomically (the folders made as needed); false with `error` set when it
/// cannot, the old file then untouched. `beforeRename`, when set, runs once the temporary file is
/// complete and flushed, just before the rename (tests stop the process there).
bool writeSettingsFile(const std::filesystem::path& path, const DesktopSettings& settings, std::string& error,
                       void (*beforeRename)() = nullptr);

}  // namespace hd
