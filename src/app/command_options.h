// The options every homeday command shares, as the command line gave them.
#pragma once

#include <filesystem>
#include <string>

namespace hd {

struct CommandOptions {
  /// --data-dir; empty: the desktop's data folder for the game, a fresh folder per scenario run.
  std::string dataDir;
  /// --content, or the content folder found next to the executable.
  std::filesystem::path contentDir;
  bool headless = false;
  /// --frame-time: the fixed length of a headless frame.
  double frameSeconds = 1.0 / 60;
  /// --log-file: debug lines are appended there too.
  std::string logFile;
  /// --verbose: info lines on the terminal too; scenario runs print each command.
  bool verbose = false;
};

/// The content folder of an installed or built game: "content" beside the executable, or one folder
/// up (the build folder sits in the source tree). Empty when neither exists.
std::filesystem::path findContentDir(const char* argv0);

}  // namespace hd
