#include <gtest/gtest.h>

#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <random>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/text/log.h"
#include "platform/services/preferences.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hd::LogLevel;
using hd::Preferences;
using hd::test::TempDir;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on a store file directly, the way a tool or an older build might have left it.
void execSql(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string error = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << error;
}

// The files in a folder, by name.
std::vector<std::string> listDir(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() { log.addSink(sink); }

  Preferences open() { return Preferences::open(path, log); }
  std::vector<hd::LogLine> lines() const { return sink->lines(); }

  TempDir dir;
  fs::path path = dir / Preferences::kFileName;
  hd::Log log;
  std::shared_ptr<hd::MemoryLogSink> sink = std::make_shared<hd::MemoryLogSink>();
};

TEST_F(PreferencesTest, AbsentKeysReadTheirDefaultsSilently) {
  Preferences prefs = open();
  EXPECT_TRUE(prefs.durable());
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(prefs.getInt("level", 7), 7);
  EXPECT_EQ(prefs.getInt("level", -1), -1);
  EXPECT_EQ(prefs.getString("name", "nobody"), "nobody");
  EXPECT_FALSE(prefs.hasKey("level"));
  EXPECT_TRUE(prefs.entries().empty());
  EXPECT_TRUE(lines().empty());
}

TEST_F(PreferencesTest, ValuesRoundTripExactlyAndSurviveReopening) {
  const std::pair<std::string, int32_t> ints[] = {
      {"zero", 0},
      {"one", 1},
      {"minus one", -1},
      {"min", std::numeric_limits<int32_t>::min()},
      {"max", std::numeric_limits<int32_t>::max()},
  };
  const std::pair<std::string, std::string> strings[] = {
      {"empty", ""},
      {"unicode \xC3\xA9\xE2\x9C\x93", "h\xC3\xA9llo \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE"},
      {"it's \"quoted\"", "'; DROP TABLE prefs; --"},
      {"'", "\""},
      {"with\nnewline", "tab\there"},
      {std::string("nul\0key", 7), std::string("a\0b", 3)},
  };
  auto check = [&](const Preferences& prefs) {
    for (auto& [key, value] : ints) EXPECT_EQ(prefs.getInt(key, 42), value) << key;
    for (auto& [key, value] : strings) EXPECT_EQ(prefs.getString(key, "default"), value) << key;
  };
  {
    Preferences prefs = open();
    for (auto& [key, value] : ints) ASSERT_TRUE(prefs.setInt(key, value));
    for (auto& [key, value] : strings) ASSERT_TRUE(prefs.setString(key, value));
    check(prefs);
  }
  {
    Preferences reopened = open();
    check(reopened);
    EXPECT_EQ(reopened.entries().size(), std::size(ints) + std::size(strings));
  }
  EXPECT_TRUE(lines().empty());
  // Closed cleanly, the store is one file again.
  EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{Preferences::kFileName});
}

TEST_F(PreferencesTest, EntriesListEveryPairSortedByKeyWithValuesAsText) {
  Preferences prefs = open();
  prefs.setInt("b.count", -12);
  prefs.setString("a.name", "Ann");
  prefs.setString("\xC3\xA9t\xC3\xA9", "summer");  // sorts after ASCII by code point
  prefs.setInt("B", 3);                             // upper case sorts first
  std::vector<std::string> printed;
  for (auto& e : prefs.entries()) printed.push_back(hd::formatPreferenceEntry(e));
  EXPECT_EQ(printed, (std::vector<std::string>{"pref B=3", "pref a.name=Ann", "pref b.count=-12", "pref \xC3\xA9t\xC3\xA9=summer"}));

  prefs.deleteAll();
  prefs.setString("multi\tkey", "line\none");
  EXPECT_EQ(hd::formatPreferenceEntry(prefs.entries().at(0)), "pref multi\\x09key=line\\x0Aone");
}

TEST_F(PreferencesTest, WritingAKeyReplacesItsValueAndItsKind) {
  Preferences prefs = open();
  prefs.setInt("slot", 5);
  prefs.setInt("slot", 6);
  EXPECT_EQ(prefs.getInt("slot", 0), 6);
  prefs.setString("slot", "six");
  EXPECT_EQ(prefs.getString("slot", ""), "six");
  EXPECT_EQ(prefs.entries().size(), 1u);
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedAfterReopening) {
  {
    Preferences prefs = open();
    prefs.setInt("a", 1);
    prefs.setString("b", "two");
    prefs.setInt("c", 3);
    EXPECT_TRUE(prefs.deleteKey("a"));
    EXPECT_TRUE(prefs.deleteKey("never there"));
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_TRUE(prefs.hasKey("b"));
  }
  {
    Preferences prefs = open();
    EXPECT_FALSE(prefs.hasKey("a"));
    EXPECT_EQ(prefs.getString("b", ""), "two");
    EXPECT_TRUE(prefs.deleteAll());
    EXPECT_TRUE(prefs.entries().empty());
  }
  EXPECT_TRUE(open().entries().empty());
  EXPECT_TRUE(lines().empty());
}

TEST_F(PreferencesTest, AValueOfTheWrongKindOrRangeReadsAsTheDefaultWithAWarning) {
  open();  // lays down the schema
  execSql(path,
          "INSERT INTO prefs VALUES ('text', '42'), ('real', 1.5), ('big', 5000000000), ('small', -2147483649),"
          " ('blob', x'00ff'), ('int', 7)");
  Preferences prefs = open();
  const struct {
    const char* key;
    bool asInt;
    const char* warning;
  } cases[] = {
      {"text", true, "preferences: text holds a string where an int is read; reading the default -5"},
      {"real", true, "preferences: real holds a float where an int is read; reading the default -5"},
      {"big", true, "preferences: big holds 5000000000, outside the 32-bit int range; reading the default -5"},
      {"small", true, "preferences: small holds -2147483649, outside the 32-bit int range; reading the default -5"},
      {"blob", true, "preferences: blob holds a blob where an int is read; reading the default -5"},
      {"int", false, "preferences: int holds an int where a string is read; reading the default \"fallback\""},
      {"real", false, "preferences: real holds a float where a string is read; reading the default \"fallback\""},
  };
  for (const auto& c : cases) {
    sink->clear();
    if (c.asInt)
      EXPECT_EQ(prefs.getInt(c.key, -5), -5) << c.key;
    else
      EXPECT_EQ(prefs.getString(c.key, "fallback"), "fallback") << c.key;
    auto written = lines();
    ASSERT_EQ(written.size(), 1u) << c.key;
    EXPECT_EQ(written[0].level, LogLevel::Warning);
    EXPECT_EQ(written[0].text, c.warning);
  }
  // The odd values are left alone: reading never rewrites the store.
  EXPECT_TRUE(prefs.hasKey("text"));
  EXPECT_EQ(prefs.getInt("int", 0), 7);
}

// Ways a store file can be found damaged; each writes the file (and maybe companions) at `path`.
struct Damage {
  const char* name;
  void (*make)(const fs::path& path);
};

const Damage kDamages[] = {
    {"garbage bytes",
     [](const fs::path& path) {
       std::string bytes;
       for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919) % 251));
       writeFile(path, bytes);
     }},
    {"garbage bytes with a stray write-ahead log",
     [](const fs::path& path) {
       writeFile(path, std::string(3000, 'x'));
       writeFile(path.string() + "-wal", "not a log");
     }},
    {"a real store cut short",
     [](const fs::path& path) {
       {
         hd::Log log;
         Preferences prefs = Preferences::open(path, log);
         for (int i = 0; i < 400; ++i) prefs.setString(fmt::format("key {}", i), std::string(100, 'v'));
       }
       fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"a small store cut by one byte",
     [](const fs::path& path) {
       {
         hd::Log log;
         Preferences::open(path, log).setInt("Coins", 503);
       }
       fs::resize_file(path, fs::file_size(path) - 1);
     }},
    {"a small store cut by its last page",
     [](const fs::path& path) {
       {
         hd::Log log;
         Preferences prefs = Preferences::open(path, log);
         for (int i = 0; i < 60; ++i) prefs.setString(fmt::format("key {}", i), std::string(100, 'v'));
       }
       fs::resize_file(path, fs::file_size(path) - 4096);
     }},
    {"a database with another table",
     [](const fs::path& path) { execSql(path, "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
    {"a prefs table of another shape",
     [](const fs::path& path) { execSql(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)"); }},
    {"our table plus another",
     [](const fs::path& path) {
       {
         hd::Log log;
         Preferences::open(path, log);
       }
       execSql(path, "CREATE TABLE extra (x)");
     }},
};

TEST_F(PreferencesTest, DamagedStoreIsRenamedAsideAndDefaultsRead) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    sink->clear();
    damage.make(path);
    const std::string before = readFile(path);
    const bool hadWal = fs::exists(path.string() + "-wal");
    const std::string walBefore = hadWal ? readFile(path.string() + "-wal") : "";

    Preferences prefs = open();
    EXPECT_TRUE(prefs.durable());
    EXPECT_EQ(prefs.getInt("key 1", -1), -1);
    EXPECT_TRUE(prefs.entries().empty());

    auto written = lines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].level, LogLevel::Warning);
    EXPECT_NE(written[0].text.find("was damaged"), std::string::npos) << written[0].text;

    // The damaged file is kept byte for byte under a name that says so, and the log names it.
    std::vector<std::string> aside;
    for (auto& name : listDir(dir.path()))
      if (name.starts_with(std::string(Preferences::kFileName) + ".damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
        aside.push_back(name);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(dir / aside[0]) == before) << "the file moved aside differs from the damaged one";
    EXPECT_NE(written[0].text.find(aside[0]), std::string::npos) << written[0].text;
    if (hadWal) {
      EXPECT_TRUE(readFile(dir / (aside[0] + "-wal")) == walBefore);
    }

    // The fresh store works and is not taken for damaged next time.
    EXPECT_TRUE(prefs.setInt("after", 1));
    sink->clear();
    EXPECT_EQ(open().getInt("after", 0), 1);
    EXPECT_TRUE(lines().empty());
  }
}

TEST_F(PreferencesTest, StoresDamagedTwiceInOneSecondAreBothKept) {
  writeFile(path, "first damaged store, padded out to look like a file of some size");
  open();
  writeFile(path, "second damaged store, also padded out to look like a file of some size");
  open();
  std::vector<std::string> kept;
  for (auto& name : listDir(dir.path()))
    if (name != Preferences::kFileName && !name.ends_with("-wal") && !name.ends_with("-shm")) kept.push_back(readFile(dir / name));
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(kept[0].starts_with("first"));
  EXPECT_TRUE(kept[1].starts_with("second"));
}

TEST_F(PreferencesTest, AnUnusableLocationKeepsSettingsInMemoryAndTouchesNothing) {
  const fs::path cases[] = {dir / "no such folder" / Preferences::kFileName, dir.path()};
  for (const fs::path& where : cases) {
    SCOPED_TRACE(where.string());
    sink->clear();
    Preferences prefs = Preferences::open(where, log);
    EXPECT_FALSE(prefs.durable());
    auto written = lines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].level, LogLevel::Error);
    EXPECT_NE(written[0].text.find("in memory only"), std::string::npos) << written[0].text;
    EXPECT_TRUE(prefs.setInt("volume", 3));
    EXPECT_EQ(prefs.getInt("volume", 0), 3);
  }
  EXPECT_TRUE(listDir(dir.path()).empty());
}

// Child processes write in a loop and are killed at random moments; every write they reported as done
// must be there afterwards, and the store must never look damaged.
TEST(PreferencesCrash, KilledWritersNeverLoseACompletedWriteNorDamageTheStore) {
  TempDir dir;
  const fs::path path = dir / Preferences::kFileName;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE(fmt::format("seed {}", seed));
  std::mt19937 rng(seed);
  // Long enough for a writer to open the store and get some writes done, short enough that kills also
  // land inside the open (recovering the last writer's log) and between the two writes of a pair.
  std::uniform_int_distribution<int> delayUs(2000, 25000);

  int32_t lastReported = 0;
  int killsAfterAWrite = 0;
  int round = 0;
  // One writer, killed after `delay` microseconds, then the store checked.
  auto killOneWriter = [&](int delay) {
    SCOPED_TRACE(fmt::format("round {}", round++));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      hd::Log childLog;
      Preferences prefs = Preferences::open(path, childLog);
      int32_t n = prefs.getInt("counter", 0);
      // A writer before this one may have been killed between its two writes; catch the label up so
      // that it always trails the counter by at most one.
      if (!prefs.setString("label", fmt::format("write {}", n))) _exit(3);
      for (;;) {
        ++n;
        if (!prefs.setInt("counter", n) || !prefs.setString("label", fmt::format("write {}", n))) _exit(3);
        if (write(fds[1], &n, sizeof n) != sizeof n) _exit(4);
      }
    }
    close(fds[1]);
    usleep(static_cast<useconds_t>(delay));
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer stopped by itself: a write failed";

    int32_t reported = 0;
    bool any = false;
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) {
      lastReported = reported;
      any = true;
    }
    close(fds[0]);
    killsAfterAWrite += any;

    hd::Log log;
    auto sink = std::make_shared<hd::MemoryLogSink>();
    log.addSink(sink);
    Preferences prefs = Preferences::open(path, log);
    ASSERT_TRUE(sink->lines().empty()) << sink->lines()[0].text;
    const int32_t counter = prefs.getInt("counter", 0);
    ASSERT_GE(counter, lastReported);
    // The label is written just after the counter, so it names this counter or, if the kill fell
    // between the two writes, the one before.
    const std::string label = prefs.getString("label", "write 0");
    ASSERT_TRUE(label == fmt::format("write {}", counter) || label == fmt::format("write {}", counter - 1)) << label;
    lastReported = counter;
  };
  for (int i = 0; i < 30 && !HasFatalFailure(); ++i) killOneWriter(delayUs(rng));
  // On a loaded machine a writer may need longer than the short delays to open the store: give a
  // few more writers time enough to get a write done.
  for (int i = 0; i < 10 && killsAfterAWrite == 0 && !HasFatalFailure(); ++i) killOneWriter(200000);
  for (auto& name : listDir(dir.path())) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
  EXPECT_GT(killsAfterAWrite, 0) << "no writer got as far as a write before it was killed";
}

}  // namespace
