/*
 * Sets up a session's log file in steps: find the folder, rotate the old files, open the sink,
 * install the crash log. A failure in the first three returns with `sink_` null, which tells the
 * destructor that there is nothing to undo.
 */
#include "app/session_log.h"

#include <string>

#include "app/command_options.h"
#include "platform/text/crash_log.h"
#include "platform/text/log.h"
#include "platform/text/log_rotation.h"

namespace hd {

SessionLog::SessionLog(Log& log, std::ostream& err, const EnvLookup& env) : log_(log) {
  std::filesystem::path folder;
  std::string error;
  if (!resolveStateDir(kAppName, folder, error, env)) {
    err << "homeday: no log file: " << error << "\n";
    return;
  }
  const std::filesystem::path file = folder / "homeday.log";
  // Rotation comes before the sink opens the same path, so that the last session's log is moved
  // aside first.
  if (!rotateLogFiles(file, kKept, error)) {
    err << "homeday: no log file: " << error << "\n";
    return;
  }
  sink_ = std::make_shared<FileLogSink>(file.string(), [&err](const std::string& message) {
    err << "homeday: " << message << "\n" << std::flush;
  });
  if (!sink_->ok()) {
    err << "homeday: no log file: " << sink_->openError() << "\n";
    sink_.reset();
    return;
  }
  log_.addSink(sink_);
  path_ = file;
  if (!installCrashLog(kAppName, file.string(), log_, error)) err << "homeday: a crash would not be logged: " << error << "\n";
}

SessionLog::~SessionLog() {
  if (!sink_) return;
  uninstallCrashLog();
  log_.removeSink(sink_);
}

}  // namespace hd
