// The window session's debug log on disk, for a player to attach to a bug report:
// $XDG_STATE_HOME/homeday/homeday.log (else ~/.local/state/homeday), the previous sessions' kept beside
// it as homeday.log.1 (the last) to homeday.log.3, and the line with a backtrace that a fatal signal
// appends there (crash_log.h).
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>

#include "platform/services/data_dir.h"

namespace hd {

class FileLogSink;
class Log;

class SessionLog {
 public:
  /// Earlier sessions' logs kept.
  static constexpr int kKept = 3;

  /// Rotates the earlier logs, adds the file to `log`'s sinks and installs the crash log. When the
  /// folder or the file cannot be had: one "homeday: ..." line on `err`, and the session goes on
  /// without a log file (path() empty). A write to the file that fails later is one such line too, so
  /// `err` must outlive this object.
  SessionLog(Log& log, std::ostream& err, const EnvLookup& env = processEnvironment());
  /// Takes the file off `log` and the crash handler off the process.
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  Log& log_;
  std::shared_ptr<FileLogSink> sink_;
  std::filesystem::path path_;
};

}  // namespace hd
