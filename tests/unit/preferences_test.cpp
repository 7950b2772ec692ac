#include <gtest/gtest.h>

#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <limits>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <variant>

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

// The table of the store format before checksums (format 1), as the builds before them made it.
constexpr const char* kFormat1Table =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) STRICT, WITHOUT ROWID";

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
  // An outside writer's values, in the store format before checksums: opening gives them checksums as
  // they are, whatever their kind.
  execSql(path, std::string(kFormat1Table) +
                    "; PRAGMA user_version=1; INSERT INTO prefs VALUES ('text', '42'), ('real', 1.5), ('big', 5000000000),"
                    " ('small', -2147483649), ('blob', x'00ff'), ('int', 7)");
  open();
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

const fs::path kFuzzCorpus = fs::path(HOMEDAY_SOURCE_DIR) / "tests/fuzz/corpus/preferences";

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
    {"an empty file", [](const fs::path& path) { writeFile(path, ""); }},
    {"a value changed behind its checksum",
     [](const fs::path& path) {
       {
         hd::Log log;
         Preferences::open(path, log).setInt("Coins", 503);
       }
       execSql(path, "UPDATE prefs SET value = 504 WHERE key = 'Coins'");
     }},
    {"a checksum changed",
     [](const fs::path& path) {
       {
         hd::Log log;
         Preferences::open(path, log).setString("RewadedVideoType", "UnlockLevel");
       }
       execSql(path, "UPDATE prefs SET checksum = checksum + 1");
     }},
    {"a header naming a file format no build writes",
     [](const fs::path& path) {
       {
         hd::Log log;
         Preferences::open(path, log).setInt("Coins", 503);
       }
       std::string bytes = readFile(path);
       bytes[18] = 3;
       writeFile(path, bytes);
     }},
    // Two found by fuzzing, where SQLite answers "out of memory": a schema record claiming a size no
    // file holds, and a format 1 store whose check finds damage, then stops on a record's claim.
    {"a schema record claiming more than the file holds",
     [](const fs::path& path) { fs::copy_file(kFuzzCorpus / "schema_record_out_of_memory.db", path); }},
    {"a store before the checksums whose check runs out of memory",
     [](const fs::path& path) { fs::copy_file(kFuzzCorpus / "format1_check_finds_damage_then_out_of_memory.db", path); }},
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

// The same keys and values as in tests/unit/fixtures/preferences-format1.db, which the build before
// the checksums wrote through this class (closed cleanly: one file, format 1).
struct StoredValue {
  const char* key;
  std::variant<int32_t, std::string> value;
};
const StoredValue kFormat1Values[] = {
    {"Coins", 2503},
    {"Completed0", 1},
    {"Completed1", 1},
    {"Completed2", 1},
    {"Completed3", 1},
    {"LevelunlockedByVideo6", 1},
    {"Rated", 1},
    {"RewadedVideoType", std::string("SkipLevelAd")},
    {"digits", std::string("42")},
    {"empty", std::string()},
    {"highest", std::numeric_limits<int32_t>::max()},
    {"lowest", std::numeric_limits<int32_t>::min()},
    {"nul", std::string("a\0b", 3)},
    {"unicode", std::string("h\xC3\xA9llo \xE2\x9C\x93")},
    {"unlockedLevels", 4},
};

void expectFormat1Values(const Preferences& prefs) {
  for (const StoredValue& stored : kFormat1Values) {
    if (auto* number = std::get_if<int32_t>(&stored.value))
      EXPECT_EQ(prefs.getInt(stored.key, -7), *number) << stored.key;
    else
      EXPECT_EQ(prefs.getString(stored.key, "absent"), std::get<std::string>(stored.value)) << stored.key;
  }
  EXPECT_EQ(prefs.entries().size(), std::size(kFormat1Values));
}

const fs::path kFormat1Fixture = fs::path(HOMEDAY_SOURCE_DIR) / "tests/unit/fixtures/preferences-format1.db";

TEST_F(PreferencesTest, AStoreWrittenBeforeTheChecksumsKeepsEveryValueAndGetsThemOnce) {
  fs::copy_file(kFormat1Fixture, path);
  {
    Preferences prefs = open();
    EXPECT_TRUE(prefs.durable());
    expectFormat1Values(prefs);
    auto written = lines();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].level, LogLevel::Info);
    EXPECT_NE(written[0].text.find("each of its 15 values now carries a checksum"), std::string::npos) << written[0].text;
    EXPECT_TRUE(prefs.setInt("Coins", 3003));
  }
  sink->clear();
  {
    Preferences prefs = open();
    EXPECT_TRUE(lines().empty()) << lines()[0].text;
    EXPECT_EQ(prefs.getInt("Coins", 0), 3003);
    EXPECT_EQ(prefs.getString("RewadedVideoType", ""), "SkipLevelAd");
  }
  // Every value carries its checksum now: changing one by hand is damage.
  execSql(path, "UPDATE prefs SET value = 5 WHERE key = 'unlockedLevels'");
  sink->clear();
  EXPECT_EQ(open().getInt("Coins", 0), 0);
  ASSERT_EQ(lines().size(), 1u);
  EXPECT_NE(lines()[0].text.find("the value of unlockedLevels does not match its checksum"), std::string::npos) << lines()[0].text;
}

// Short of memory, a store before the checksums is used (moved to this build's format, every value
// kept) or left for the next run (settings in memory only, one error line), wherever the open runs out:
// a real lack of memory is never taken for damage, which would move the player's store aside.
TEST_F(PreferencesTest, AStoreOpenedShortOfMemoryIsUsedOrLeftForTheNextRun) {
  int used = 0;
  int left = 0;
  for (sqlite3_int64 spare = 8 * 1024; spare <= 512 * 1024; spare += 8 * 1024) {
    SCOPED_TRACE(fmt::format("{} bytes to spare", spare));
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    fs::copy_file(kFormat1Fixture, path);
    sink->clear();
    {
      sqlite3_hard_heap_limit64(sqlite3_memory_used() + spare);
      Preferences prefs = open();
      sqlite3_hard_heap_limit64(0);
      ASSERT_EQ(lines().size(), 1u);
      if (prefs.durable()) {
        ++used;
        EXPECT_EQ(lines()[0].level, LogLevel::Info) << lines()[0].text;
        expectFormat1Values(prefs);
        continue;
      }
      ++left;
      EXPECT_EQ(lines()[0].level, LogLevel::Error);
      EXPECT_NE(lines()[0].text.find("cannot use"), std::string::npos) << lines()[0].text;
    }
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{Preferences::kFileName});
    sink->clear();
    expectFormat1Values(open());
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_NE(lines()[0].text.find("moved to store format 2"), std::string::npos) << lines()[0].text;
  }
  // The limits reach from an open that cannot start to one that has all it needs.
  EXPECT_GT(used, 0);
  EXPECT_GT(left, 0);
}

// Holds the size of every file this process writes to `bytes` (writes beyond fail as on a full disk)
// for as long as it lives.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, savedHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t savedHandler_;
};

// On a disk that takes no more bytes the store on disk stays as it was (or stays absent): never an
// empty file where a store was, never one that a later open takes for a new store.
TEST_F(PreferencesTest, AFullDiskNeverLeavesAnEmptyOrChangedStore) {
  const struct {
    const char* name;
    bool format1;  // the fixture; otherwise a store of this build with Coins 503, or none
    bool store;
  } cases[] = {
      {"no store yet", false, false},
      {"a store of this build", false, true},
      {"a store written before the checksums", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    if (c.format1)
      fs::copy_file(kFormat1Fixture, path);
    else if (c.store)
      open().setInt("Coins", 503);
    const std::string before = c.store ? readFile(path) : "";
    sink->clear();
    {
      FileSizeLimit full(0);
      Preferences prefs = open();
      // Whether the store could still be read or the run fell back to memory, a write is refused or
      // kept in memory only, and nothing of it reaches the file.
      prefs.setInt("Coins", 1);
      if (!prefs.durable()) {
        ASSERT_FALSE(lines().empty());
        EXPECT_EQ(lines()[0].level, LogLevel::Error);
        EXPECT_NE(lines()[0].text.find("in memory only"), std::string::npos) << lines()[0].text;
      }
    }
    if (!c.store) {
      EXPECT_TRUE(listDir(dir.path()).empty()) << listDir(dir.path())[0];
      continue;
    }
    EXPECT_TRUE(readFile(path) == before) << "the store changed on a full disk";
    sink->clear();
    {
      Preferences prefs = open();
      if (c.format1)
        expectFormat1Values(prefs);
      else
        EXPECT_EQ(prefs.getInt("Coins", 0), 503);
    }
    for (const auto& line : lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    EXPECT_EQ(listDir(dir.path()), std::vector<std::string>{Preferences::kFileName});
  }
}

}  // namespace
