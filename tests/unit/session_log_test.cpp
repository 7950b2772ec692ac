// The window session's log file: where it goes, the earlier sessions' kept and rotated, and the line a
// fatal signal leaves there (a child process that really dies of SIGSEGV).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

#include "app/session_log.h"
#include "platform/text/log.h"
#include "platform/text/log_rotation.h"
#include "fake_env.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hd::test::TempDir;

using hd::test::fakeEnv;

// A file that cannot be opened reads as an empty string, so a missing log shows up as a text
// mismatch in the comparisons below.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SessionLog, GoesToXdgStateHomeElseHomeAndKeepsThreeEarlierSessions) {
  TempDir tmp;
  const struct {
    const char* name;
    std::map<std::string, std::string> env;
    fs::path folder;
  } cases[] = {
      {"XDG_STATE_HOME", {{"XDG_STATE_HOME", (tmp / "state").string()}, {"HOME", (tmp / "home").string()}},
       tmp / "state" / "homeday"},
      {"a relative XDG_STATE_HOME is ignored", {{"XDG_STATE_HOME", "rel"}, {"HOME", (tmp / "home").string()}},
       tmp / "home" / ".local" / "state" / "homeday"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Six sessions, each writing its number: the last is homeday.log, the three before it .1 to .3.
    for (int session = 1; session <= 6; ++session) {
      // Declared before the SessionLog, so the log outlives it at the end of each round. The files
      // are read after the loop, when every session is over.
      hd::Log log;
      std::ostringstream err;
      hd::SessionLog file(log, err, fakeEnv(c.env));
      ASSERT_EQ(file.path(), c.folder / "homeday.log") << err.str();
      EXPECT_EQ(err.str(), "");
      log.info("session {}", session);
    }
    // After six sessions .log holds 6, .1 holds 5, .2 holds 4 and .3 holds 3; sessions 1 and 2
    // have been dropped. F0 is the frame number, which this test leaves unset.
    EXPECT_EQ(readFile(c.folder / "homeday.log"), "F0 I session 6\n");
    EXPECT_EQ(readFile(c.folder / "homeday.log.1"), "F0 I session 5\n");
    EXPECT_EQ(readFile(c.folder / "homeday.log.3"), "F0 I session 3\n");
    EXPECT_FALSE(fs::exists(c.folder / "homeday.log.4"));
  }
  // Had the relative path been used, the folder would have appeared under the working directory.
  EXPECT_FALSE(fs::exists("rel"));
}

TEST(SessionLog, WithoutAFolderTheSessionGoesOnUnloggedAfterOneLine) {
  TempDir tmp;
  // A plain file cannot contain the homeday folder, so creating it fails. The temporary stream
  // closes at the end of the statement, which puts the file in place before the cases run.
  std::ofstream(tmp / "file") << "in the way";
  const struct {
    const char* name;
    std::map<std::string, std::string> env;
    const char* errorPart;
  } cases[] = {
      {"no HOME", {}, "HOME"},
      {"a file where the folder goes", {{"XDG_STATE_HOME", (tmp / "file").string()}}, "file/homeday: cannot create it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hd::Log log;
    std::ostringstream err;
    hd::SessionLog file(log, err, fakeEnv(c.env));
    // An empty path is how the session reports that it has no log file; the constructor does not
    // throw.
    EXPECT_TRUE(file.path().empty());
    const std::string said = err.str();
    EXPECT_NE(said.find(c.errorPart), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    log.info("still playing");  // no sink left behind
  }
}

TEST(LogRotation, MovesEachLogOneNumberUpSkippingGaps) {
  TempDir tmp;
  const fs::path log = tmp / "game.log";
  std::ofstream(log) << "now";
  std::ofstream(tmp / "game.log.2") << "two";  // .1 missing: a gap
  std::ofstream(tmp / "game.log.3") << "three";
  std::string error;
  // With a limit of 3, "two" moves from .2 over the "three" in .3, nothing moves into .2 because
  // .1 is missing, and game.log becomes .1.
  ASSERT_TRUE(hd::rotateLogFiles(log, 3, error)) << error;
  EXPECT_FALSE(fs::exists(log));
  EXPECT_EQ(readFile(tmp / "game.log.1"), "now");
  EXPECT_FALSE(fs::exists(tmp / "game.log.2"));
  EXPECT_EQ(readFile(tmp / "game.log.3"), "two");  // the old .3 dropped
  EXPECT_FALSE(fs::exists(tmp / "game.log.4"));

  // A name that cannot be replaced (a folder in the way) is named, not thrown.
  std::ofstream(log) << "again";
  // The failing move is .2 to .3: a folder cannot be renamed over the plain file that the first
  // rotation left there.
  fs::create_directories(tmp / "game.log.2" / "inside");
  EXPECT_FALSE(hd::rotateLogFiles(log, 3, error));
  EXPECT_NE(error.find("game.log.2: cannot move it to"), std::string::npos) << error;
}

TEST(SessionLog, AFatalSignalLeavesALineWithABacktraceAndSaysWhereTheLogIs) {
  TempDir tmp;
  const fs::path stderrFile = tmp / "stderr.txt";
  // The child works on its own copy of the process, so a failed expectation there would not reach
  // the parent. It reports through exit codes instead: 3, 4 or 5.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A core size limit of zero keeps the intended crash from leaving a core file.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    FILE* err = std::freopen(stderrFile.c_str(), "w", stderr);
    // _exit skips the exit handlers and the flushing of stream buffers copied from the parent, and
    // keeps the child from running on into the remaining tests.
    if (!err) _exit(3);
    hd::Log log;
    std::ostringstream setupErr;
    hd::SessionLog file(log, setupErr, fakeEnv({{"XDG_STATE_HOME", tmp.path().string()}}));
    if (file.path().empty()) _exit(4);
    // Set so that the signal's own line can be seen to carry the current frame, too.
    log.setFrame(42);
    log.info("before the fault");
    std::raise(SIGSEGV);
    _exit(5);  // not reached: the signal ends the process
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  // The process must still die of the signal itself after the line is written, so that its parent
  // sees a crash and not an ordinary exit.
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);

  const fs::path logFile = tmp / "homeday" / "homeday.log";
  const std::string text = readFile(logFile);
  const std::string line = "F42 I before the fault\nF42 E Fatal signal SIGSEGV (invalid memory access); backtrace:\n";
  // Stops the test if the text is too short; otherwise the substr below, starting at line.size(),
  // could throw.
  ASSERT_EQ(text.substr(0, line.size()), line) << text;
  // backtrace_symbols_fd's lines: "binary(symbol+offset) [address]", one per frame.
  const std::string trace = text.substr(line.size());
  // The depth of the stack varies between builds, so a minimum of three frames is checked.
  EXPECT_GE(std::count(trace.begin(), trace.end(), '\n'), 3) << trace;
  EXPECT_NE(trace.find("[0x"), std::string::npos) << trace;
  EXPECT_EQ(readFile(stderrFile),
            "homeday: fatal signal SIGSEGV (invalid memory access); the log is at " + logFile.string() + "\n");
}

}  // namespace
