// Where the homeday command's debug lines go on the terminal: warnings and errors, info lines too with
// --verbose, on standard error.
#pragma once

#include <cstdio>

#include "platform/text/log.h"

namespace hd {

class TerminalSink : public LogSink {
 public:
  explicit TerminalSink(bool verbose) : verbose_(verbose) {}
  void write(const LogLine& line) override {
    if (verbose_ || line.level != LogLevel::Info) stream_.write(line);
  }

 private:
  bool verbose_;
  StreamLogSink stream_{stderr};
};

}  // namespace hd
