/*
 * Stamps each message with the current frame and passes it to every sink in the order they were
 * added, under one lock. The stream and file sinks share formatLogLine and flush after each line,
 * while the memory sink stores the lines unformatted.
 */
#include "platform/text/log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/text/log_escape.h"

namespace hd {

char levelLetter(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return 'I';
    case LogLevel::Warning: return 'W';
    case LogLevel::Error: return 'E';
  }
  return '?';
}

std::string formatLogLine(const LogLine& line) {
  return fmt::format("F{} {} {}", line.frame, levelLetter(line.level), escapeForLog(line.text));
}

void Log::write(LogLevel level, std::string_view text) {
  LogLine line{frame(), level, std::string(text)};
  // The mutex is not recursive and stays held while sinks run, so a sink must not log to, or add
  // or remove sinks on, the same Log.
  std::lock_guard lock(mutex_);
  for (auto& sink : sinks_) sink->write(line);
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
  std::lock_guard lock(mutex_);
  sinks_.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
  // Waits for a write in progress, so once this returns the log no longer calls the sink.
  std::lock_guard lock(mutex_);
  std::erase(sinks_, sink);
}

void MemoryLogSink::write(const LogLine& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

std::vector<LogLine> MemoryLogSink::lines() const {
  // The sink needs its own mutex because readers do not hold the log's lock.
  std::lock_guard lock(mutex_);
  return lines_;
}

void MemoryLogSink::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

void StreamLogSink::write(const LogLine& line) {
  std::string text = formatLogLine(line);
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stream_);
  std::fflush(stream_);
}

FileLogSink::FileLogSink(const std::string& path, WriteFailure onWriteFailure)
    : path_(path), file_(std::fopen(path.c_str(), "a")), onWriteFailure_(std::move(onWriteFailure)) {
  if (!file_) openError_ = fmt::format("{}: cannot be opened for writing: {}", path, std::strerror(errno));
}

FileLogSink::~FileLogSink() {
  if (file_) std::fclose(file_);
}

void FileLogSink::write(const LogLine& line) {
  if (!file_ || failed_) return;
  std::string text = formatLogLine(line);
  text.push_back('\n');
  // Cleared so that an old error is not reported when the failed write sets none.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
  if (written) return;
  // Set before the callback, which runs under the log's lock when the line came through Log::write
  // and so must not log there.
  failed_ = true;
  const int code = errno;
  if (onWriteFailure_)
    onWriteFailure_(fmt::format("{}: cannot be written ({}); the log goes on without it",
                                path_, code ? std::strerror(code) : "write error"));
}

}  // namespace hd
