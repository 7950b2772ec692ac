// The last line of a session that dies of a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT):
// appended to the session's log file with a backtrace, and one line on the terminal saying where that
// log is. The handler only uses async-signal-safe calls (write, backtrace_symbols_fd), then lets the
// signal end the process as it would have (a core dump where the system keeps them).
#pragma once

#include <string>
#include <string_view>

namespace hd {

class Log;

/// Installs the handler for the process: it appends "F<frame> E Fatal signal SIGxxx (what); backtrace:"
/// and the backtrace to `logPath` (opened now, for appending), the frame being `log`'s frame in
/// progress, and writes "<program>: fatal signal SIGxxx (what); the log is at <logPath>" on stderr.
/// `log` must outlive the handler (until uninstallCrashLog or the process ends). False with `error`
/// when the file cannot be opened or the handler cannot be set.
bool installCrashLog(std::string_view program, const std::string& logPath, const Log& log, std::string& error);

/// Puts the signals' default handling back and closes the file (a session that ends normally).
void uninstallCrashLog();

}  // namespace hd
