#include "platform/text/crash_log.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/text/log.h"

namespace hd {
namespace {

struct FatalSignal {
  int number;
  const char* name;
  const char* what;
};

constexpr std::array<FatalSignal, 5> kFatalSignals{{
    {SIGSEGV, "SIGSEGV", "invalid memory access"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "arithmetic fault"},
    {SIGILL, "SIGILL", "illegal instruction"},
    {SIGABRT, "SIGABRT", "aborted"},
}};

constexpr int kMaxFrames = 64;

// What the handler reads: set before the handler is installed, never changed while it is.
int logFd = -1;
const Log* sessionLog = nullptr;
char logPathText[4096];
char programText[256];
std::atomic<bool> handling{false};
// Its own stack, so a stack overflow can still be reported.
alignas(16) char alternateStack[64 * 1024];

void writeAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, text, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

void writeText(int fd, const char* text) { writeAll(fd, text, std::strlen(text)); }

void writeNumber(int fd, long long value) {
  char digits[24];
  int at = sizeof digits;
  const bool negative = value < 0;
  unsigned long long n = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  if (negative) digits[--at] = '-';
  writeAll(fd, digits + at, sizeof digits - static_cast<size_t>(at));
}

const FatalSignal* findSignal(int number) {
  for (const FatalSignal& s : kFatalSignals)
    if (s.number == number) return &s;
  return nullptr;
}

extern "C" void onFatalSignal(int number) {
  // A second fault while reporting the first (or in another thread at once) just ends the process.
  if (!handling.exchange(true)) {
    const FatalSignal* s = findSignal(number);
    const char* name = s ? s->name : "signal";
    const char* what = s ? s->what : "fatal";
    if (logFd >= 0) {
      writeText(logFd, "F");
      writeNumber(logFd, sessionLog ? sessionLog->frame() : 0);
      writeText(logFd, " E Fatal signal ");
      writeText(logFd, name);
      writeText(logFd, " (");
      writeText(logFd, what);
      writeText(logFd, "); backtrace:\n");
      void* frames[kMaxFrames];
      backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), logFd);
      ::fsync(logFd);
    }
    writeText(STDERR_FILENO, programText);
    writeText(STDERR_FILENO, ": fatal signal ");
    writeText(STDERR_FILENO, name);
    writeText(STDERR_FILENO, " (");
    writeText(STDERR_FILENO, what);
    writeText(STDERR_FILENO, "); the log is at ");
    writeText(STDERR_FILENO, logPathText);
    writeText(STDERR_FILENO, "\n");
  }
  // The signal's own ending: its default action, raised again now that the handler is gone.
  std::signal(number, SIG_DFL);
  std::raise(number);
}

}  // namespace

bool installCrashLog(std::string_view program, const std::string& logPath, const Log& log, std::string& error) {
  uninstallCrashLog();
  if (logPath.size() >= sizeof logPathText) {
    error = logPath + ": the path is too long";
    return false;
  }
  if (program.size() >= sizeof programText) {
    error = std::string(program) + ": the program's name is too long";
    return false;
  }
  const int fd = ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = logPath + ": cannot be opened for writing: " + std::strerror(errno);
    return false;
  }
  // backtrace() loads its unwinder on first use, which allocates: done now, not in the handler.
  void* warmUp[1];
  backtrace(warmUp, 1);
  std::memcpy(logPathText, logPath.c_str(), logPath.size() + 1);
  std::memcpy(programText, program.data(), program.size());
  programText[program.size()] = '\0';
  logFd = fd;
  sessionLog = &log;
  handling.store(false);

  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);  // without it a handler still runs, only not after a stack overflow
  struct sigaction action {};
  action.sa_handler = onFatalSignal;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (const FatalSignal& s : kFatalSignals) {
    if (sigaction(s.number, &action, nullptr) != 0) {
      error = std::string("cannot handle ") + s.name + ": " + std::strerror(errno);
      uninstallCrashLog();
      return false;
    }
  }
  return true;
}

void uninstallCrashLog() {
  for (const FatalSignal& s : kFatalSignals) std::signal(s.number, SIG_DFL);
  if (logFd >= 0) ::close(logFd);
  logFd = -1;
  sessionLog = nullptr;
}

}  // namespace hd
