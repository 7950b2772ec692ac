// The debug log: info, warning and error lines from any thread, each tagged with the frame in progress,
// fanned out to sinks (terminal, file, in-memory capture).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <fmt/format.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

enum class LogLevel { Info, Warning, Error };

/// One written line; `frame` is the number of the frame in progress when it was written.
struct LogLine {
  int64_t frame = 0;
  LogLevel level = LogLevel::Info;
  std::string text;
};

/// Receives whole lines. Called with the log's lock held, so a sink never sees two lines interleaved.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void write(const LogLine& line) = 0;
};

/// The single letter a level prints as: I, W or E.
char levelLetter(LogLevel level);

class Log {
 public:
  /// Writes one line to every sink. Safe from any thread.
  void write(LogLevel level, std::string_view text);
  void info(std::string_view text) { write(LogLevel::Info, text); }
  void warning(std::string_view text) { write(LogLevel::Warning, text); }
  void error(std::string_view text) { write(LogLevel::Error, text); }

  template <class... A> void info(fmt::format_string<A...> f, A&&... a) { info(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
  template <class... A> void warning(fmt::format_string<A...> f, A&&... a) { warning(std::string_view(fmt::format(f, std::forward<A>(a)...))); }
  template <class... A> void error(fmt::format_string<A...> f, A&&... a) { error(std::string_view(fmt::format(f, std::forward<A>(a)...))); }

  void addSink(std::shared_ptr<LogSink> sink);
  void removeSink(const std::shared_ptr<LogSink>& sink);

  /// The frame number stamped on lines written from now on (set by the engine at each frame start).
  void setFrame(int64_t frame) { frame_.store(frame, std::memory_order_relaxed); }
  int64_t frame() const { return frame_.load(std::memory_order_relaxed); }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<LogSink>> sinks_;
  std::atomic<int64_t> frame_{0};
};

/// Keeps every line in memory; tests and scenario scripts read it.
class MemoryLogSink : public LogSink {
 public:
  void write(const LogLine& line) override;
  /// A copy of the lines written so far.
  std::vector<LogLine> lines() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

/// Prints lines as "F<frame> <level> <text>" to a stream (stderr by default).
class StreamLogSink : public LogSink {
 public:
  explicit StreamLogSink(std::FILE* stream = stderr) : stream_(stream) {}
  void write(const LogLine& line) override;

 private:
  std::FILE* stream_;
};

/// Appends lines in the same format to a file; each line is flushed as it is written. The first line
/// that cannot be written (a full disk, a device gone) is reported once through `onWriteFailure`,
/// with the file and the system's reason; the lines after it are dropped.
class FileLogSink : public LogSink {
 public:
  using WriteFailure = std::function<void(const std::string& message)>;
  /// Opens (creates or appends to) `path`; `ok()` tells whether that worked, `openError()` why not.
  explicit FileLogSink(const std::string& path, WriteFailure onWriteFailure = {});
  ~FileLogSink() override;
  FileLogSink(const FileLogSink&) = delete;
  FileLogSink& operator=(const FileLogSink&) = delete;
  bool ok() const { return file_ != nullptr; }
  /// "PATH: cannot be opened for writing: REASON" when the file could not be opened; else empty.
  const std::string& openError() const { return openError_; }
  void write(const LogLine& line) override;

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  std::string openError_;
  WriteFailure onWriteFailure_;
  bool failed_ = false;
};

/// "F<frame> <I|W|E> <text>", the one format every text sink uses; control bytes in the text are
/// escaped (escapeForLog), so a line prints as one line whatever it quotes.
std::string formatLogLine(const LogLine& line);

}  // namespace hd
