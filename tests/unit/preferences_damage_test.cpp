// A small preference store damaged in every way a disk or a copy can damage it: cut at every length,
// and single bits flipped at a sample of positions. Each damaged file must either read back exactly as
// written or be moved aside with one warning; a changed value, a lost key or a silent fresh store is
// a fault. A store written before the checksums is flipped too: it has nothing to tell a changed value
// by, but it must never leave the player's folder unused (settings in memory only, said every run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fmt/format.h>
#include <fstream>
#include <iostream>

#include "platform/services/preferences.h"
#include "platform/text/log.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hd::Preferences;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Entries as comparable lines: kind and text of each value.
std::vector<std::string> describe(const std::vector<hd::PreferenceEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(fmt::format("{}{} {}", e.integer ? 'i' : '-', e.text ? 't' : '-', hd::formatPreferenceEntry(e)));
  return out;
}

// A folder on a memory file system when the machine has one: the table opens thousands of stores and
// each one moved aside makes a new, synced store; a sync costs nothing there.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    if (fs::is_directory("/dev/shm", ec)) {
      std::string pattern = "/dev/shm/homeday-test-XXXXXX";
      if (mkdtemp(pattern.data())) path_ = pattern;
    }
    if (path_.empty()) path_ = fallback_.path();
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (path_ != fallback_.path()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  hd::test::TempDir fallback_;
  fs::path path_;
};

class DamagedStoreTable : public ::testing::Test {
 protected:
  // The progress of a player a few levels in, written by this build and closed cleanly (one file).
  void SetUp() override {
    {
      hd::Log log;
      Preferences prefs = Preferences::open(path, log);
      ASSERT_TRUE(prefs.durable());
      prefs.setInt("unlockedLevels", 3);
      prefs.setInt("Coins", 1503);
      for (int level = 0; level < 3; ++level) prefs.setInt(fmt::format("Completed{}", level), 1);
      prefs.setInt("LevelunlockedByVideo5", 1);
      prefs.setInt("Rated", 1);
      prefs.setString("RewadedVideoType", "UnlockLevel");
      written = describe(prefs.entries());
    }
    ASSERT_EQ(written.size(), 8u);
    store = readFile(path);
    ASSERT_FALSE(fs::exists(path.string() + "-wal"));
  }

  // Opens `bytes` as the store and sorts the outcome: read exactly, moved aside with one warning (the
  // file kept byte for byte, the store empty), or a fault described in `faults`.
  void tryStore(const std::string& what, const std::string& bytes) {
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove(entry.path());
    writeFile(path, bytes);
    hd::Log log;
    auto sink = std::make_shared<hd::MemoryLogSink>();
    log.addSink(sink);
    Preferences prefs = Preferences::open(path, log);
    const std::vector<std::string> read = describe(prefs.entries());
    const auto lines = sink->lines();
    // A store before the checksums says once that it moved to this build's format.
    const bool quiet = beforeChecksums ? lines.size() == 1 && lines[0].level == hd::LogLevel::Info &&
                                             lines[0].text.find("moved to store format 2") != std::string::npos
                                       : lines.empty();
    if (quiet && prefs.durable() && read == written) {
      ++exact;
      return;
    }
    if (quiet && prefs.durable() && beforeChecksums) {
      ++readChanged;
      return;
    }
    std::string aside;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(std::string(Preferences::kFileName) + ".damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
        aside = name;
    }
    const bool movedAside = lines.size() == 1 && lines[0].level == hd::LogLevel::Warning &&
                            lines[0].text.find("was damaged") != std::string::npos && prefs.durable() && read.empty() &&
                            !aside.empty() && readFile(folder.path() / aside) == bytes;
    if (movedAside) {
      ++movedAsideCount;
      return;
    }
    std::string found = lines.empty() ? "no log line" : lines[0].text;
    faults.push_back(fmt::format("{}: {} entries read ({}), {} log lines, first: {}", what, read.size(),
                                 read == written ? "as written" : "changed", lines.size(), found));
  }

  void report(const char* table, size_t cases) {
    std::cout << fmt::format("{}: {} damaged files, {} read exactly, {} read changed, {} moved aside, {} faults\n", table, cases, exact,
                             readChanged, movedAsideCount, faults.size());
    for (size_t i = 0; i < faults.size() && i < 20; ++i) ADD_FAILURE() << faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " damaged files read wrongly";
    EXPECT_EQ(exact + readChanged + movedAsideCount, static_cast<int>(cases));
  }

  // Flips each bit of every byte of the file header, every `usedStep`th byte the rest of the store
  // uses (page headers, cell pointers, the schema and the records are not zero), and every 37th of
  // the unused space, where a flip must change nothing.
  void flipBits(int usedStep) {
    std::vector<size_t> positions;
    int used = 0;
    for (size_t at = 0; at < store.size(); ++at)
      if (at < 100 || (store[at] != 0 && used++ % usedStep == 0) || (store[at] == 0 && at % 37 == 0)) positions.push_back(at);
    for (size_t at : positions)
      for (int bit = 0; bit < 8; ++bit) {
        std::string flipped = store;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
        tryStore(fmt::format("bit {} of byte {} flipped", bit, at), flipped);
      }
    report("bit flips", positions.size() * 8);
  }

  ScratchFolder folder;
  fs::path path = folder.path() / Preferences::kFileName;
  std::vector<std::string> written;
  std::string store;
  bool beforeChecksums = false;
  int exact = 0;
  int readChanged = 0;  // only a store before the checksums, which cannot tell
  int movedAsideCount = 0;
  std::vector<std::string> faults;
};

TEST_F(DamagedStoreTable, AStoreCutAtAnyLengthIsMovedAside) {
  for (size_t length = 0; length < store.size(); ++length) tryStore(fmt::format("cut to {} bytes", length), store.substr(0, length));
  report("cuts", store.size());
  // Every cut loses the end of the last page, where the values are: none can read as written.
  EXPECT_EQ(exact, 0);
}

TEST_F(DamagedStoreTable, AStoreWithAnyBitFlippedReadsExactlyOrIsMovedAside) { flipBits(2); }

// The store of a build before the checksums (tests/unit/fixtures/preferences-format1.db, 8 KB in 4 KB
// pages), flipped at every byte it uses: each copy moves to this build's format or is moved aside,
// never left unused. Two flips made the schema's entry name its table in a blob, which the move to
// this build's format then could not rename.
TEST_F(DamagedStoreTable, AStoreWrittenBeforeTheChecksumsWithAnyBitFlippedMovesOnOrIsMovedAside) {
  store = readFile(fs::path(HOMEDAY_SOURCE_DIR) / "tests/unit/fixtures/preferences-format1.db");
  beforeChecksums = true;
  {
    writeFile(path, store);
    hd::Log log;
    written = describe(Preferences::open(path, log).entries());
  }
  ASSERT_EQ(written.size(), 15u);
  flipBits(1);
}

}  // namespace
