// The log's text sinks: a line that quotes outside text (a name from a scene file, a key) prints as
// one line, its control bytes escaped, so it can neither break into two nor forge a line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/text/log.h"
#include "temp_dir.h"

namespace {

TEST(LogSinks, WriteControlBytesEscapedSoALineStaysOneLine) {
  const hd::LogLine forged{3, hd::LogLevel::Warning, "no object 'A\nF9 E forged\x1b[2J\r\x7f'"};
  const std::string expected = "F3 W no object 'A\\x0AF9 E forged\\x1B[2J\\x0D\\x7F'";
  EXPECT_EQ(hd::formatLogLine(forged), expected);

  hd::test::TempDir dir;
  const std::string path = (dir.path() / "log.txt").string();
  {
    hd::FileLogSink file(path);
    ASSERT_TRUE(file.ok());
    file.write(forged);
    file.write({4, hd::LogLevel::Info, "caf\xc3\xa9 \"quoted\" \\x41"});  // UTF-8, quotes and backslashes stay
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), expected + "\nF4 I caf\xc3\xa9 \"quoted\" \\x41\n");
}

// A log file that cannot be had says so once, naming the file and the system's reason: at open (a
// folder that is not there) and on a write that fails later (/dev/full takes the open, refuses every
// write), however many lines come after.
TEST(LogSinks, AFileThatCannotBeWrittenIsOneMessageNamingItAndWhy) {
  hd::test::TempDir dir;
  const std::string missing = (dir.path() / "nowhere" / "log.txt").string();
  hd::FileLogSink unopened(missing);
  EXPECT_FALSE(unopened.ok());
  EXPECT_EQ(unopened.openError(), missing + ": cannot be opened for writing: No such file or directory");

  std::vector<std::string> messages;
  hd::FileLogSink full("/dev/full", [&](const std::string& m) { messages.push_back(m); });
  ASSERT_TRUE(full.ok()) << full.openError();
  EXPECT_TRUE(full.openError().empty());
  for (int i = 0; i < 3; ++i) full.write({i, hd::LogLevel::Info, "a line"});
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "/dev/full: cannot be written (No space left on device); the log goes on without it");
}

}  // namespace
