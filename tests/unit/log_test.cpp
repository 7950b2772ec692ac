// The log's text sinks: a line that quotes outside text (a name from a scene file, a key) prints as
// one line, its control bytes escaped, so it can neither break into two nor forge a line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
