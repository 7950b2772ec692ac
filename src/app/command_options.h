// The options every homeday command shares, as the command line gave them.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>

namespace hd {

/// The command's name: the folder it keeps under the desktop's data and state homes, and what its
/// crash line on the terminal starts with.
inline constexpr const char* kAppName = "homeday";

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
  /// run --refresh-golden: `expect-state-hash FILE` writes FILE instead of comparing.
  bool refreshGolden = false;
  /// --screenshot: draw `screenshotFrames` frames of 1/60 s in a hidden window, write this PNG, quit.
  std::string screenshotPath;
  /// --frames.
  int screenshotFrames = 1;
  /// --record FILE: the window session is written there as a scenario script (session_recorder.h),
  /// stepped at the fixed frame time `frameSeconds`, with stepped loads.
  std::string recordPath;
  /// --slow-motion N: the window session steps at the fixed frame time `frameSeconds`, paced at 1/N of
  /// real time (the game's clock and everything timed in it run N times slower); 1 plays as usual.
  double slowMotion = 1;
  /// --size WxH: the window's size, and a screenshot's in pixels.
  int width = 1280;
  int height = 720;
  /// --size was given: the window opens at it rather than at the size the settings remember.
  bool sizeGiven = false;
  /// --render-scale: percent of each side the 3D image is drawn at (render_scale.h), over the
  /// settings' choice; -1: none given (a screenshot then draws at full size, a player's window as set).
  int renderScale = -1;
};

/// Reads a --size value "WxH" (each 1 to 16384) into `width` and `height`; false when it is not one.
bool parseWindowSize(const std::string& text, int& width, int& height);

/// The content folder of a built or installed game, relative to the executable: "content" beside it,
/// "../share/homeday" (installed in PREFIX/bin), or "../content" (the build folder sits in the source
/// tree). Empty when none exists.
std::filesystem::path findContentDir(const char* argv0);

class Engine;

/// Sets `engine` up from these options: debug lines appended to the --log-file, if any, then the content
/// and the preference store in `dataDir`. `headless` (stepped loads, links recorded) for runs at a fixed
/// frame time; otherwise as a window plays (threaded loads, links opened on the desktop). False after
/// one "homeday: ..." line on `err` when the log file cannot be opened or the content's settings are bad.
/// A later write to the log file that fails is one such line too, so `err` must outlive `engine`.
bool setUpGameEngine(Engine& engine, const CommandOptions& options, const std::filesystem::path& dataDir,
                     bool headless, std::ostream& err);

}  // namespace hd
