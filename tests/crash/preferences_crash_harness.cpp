// Kills preference writers with SIGKILL at random moments and checks every store reopened after a
// kill: it must open without a warning (never damaged, never moved aside) and hold every write the
// writer was told was done.
//
//   preferences_crash_harness [KILLS] [--seed N] [--keep DIR]
//
// Every 50 kills the store starts again as one written before the checksums
// (tests/unit/fixtures/preferences-format1.db), and the first writer after that is killed within
// 3 ms, so kills land inside the open that moves it to the current format too. Each
// writer cycles through a few keys, ints and strings, writing the next number of one sequence and
// reporting each number through a pipe once its write has returned. After about half of the kills
// the next writer starts at once, so it recovers the killed one's write-ahead log in its own open and
// kills land there as well; it checks what it opened just as the harness does. Prints the figures;
// exit status 0 when nothing was lost or unreadable, 1 otherwise, 2 on a bad argument.
#include <fmt/format.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/services/preferences.h"
#include "platform/services/temp_folder.h"
#include "platform/text/log.h"

namespace {

namespace fs = std::filesystem;
using hd::Preferences;

constexpr int kSlots = 6;
// Values of the starting store that no writer touches: they must survive every kill.
constexpr int32_t kSeedCoins = 2503;
constexpr const char* kSeedVideoType = "SkipLevelAd";

std::string slotKey(int64_t n) { return fmt::format("slot{}", n % kSlots); }
// Even slots hold ints, odd slots strings, so both kinds of write are killed.
bool slotIsText(int64_t n) { return n % kSlots % 2 == 1; }
std::string slotText(int64_t n) { return fmt::format("write {}", n); }

// The newest number of the sequence in the store (0 when none was written yet), or an error.
struct StoreState {
  int64_t newest = 0;
  std::string error;
};

// Reads the slots back: each must hold its own newest number at or below the store's newest, the
// newest must not be below `acknowledged` (a lost write) nor above `possible` (the newest write that
// can have been in flight at a kill), and the starting store's values must be there.
StoreState check(const Preferences& prefs, int64_t acknowledged, int64_t possible) {
  StoreState state;
  int64_t slotValue[kSlots] = {};
  for (int s = 0; s < kSlots; ++s) {
    if (slotIsText(s)) {
      const std::string text = prefs.getString(slotKey(s), "write 0");
      slotValue[s] = text.starts_with("write ") ? std::atoll(text.c_str() + 6) : -1;
    } else {
      slotValue[s] = prefs.getInt(slotKey(s), 0);
    }
    state.newest = std::max(state.newest, slotValue[s]);
  }
  for (int s = 0; s < kSlots; ++s) {
    int64_t expected = state.newest - ((state.newest - s) % kSlots + kSlots) % kSlots;
    if (expected < 0) expected = 0;
    if (slotValue[s] != expected)
      state.error = fmt::format("{} holds {} where the newest write {} leaves {}", slotKey(s), slotValue[s], state.newest, expected);
  }
  if (state.newest < acknowledged)
    state.error = fmt::format("write {} was acknowledged but the store's newest is {}", acknowledged, state.newest);
  if (state.newest > possible)
    state.error = fmt::format("the store's newest write {} was never started (the newest possible is {})", state.newest, possible);
  if (prefs.getInt("Coins", 0) != kSeedCoins || prefs.getString("RewadedVideoType", "") != kSeedVideoType)
    state.error = "the starting store's values changed";
  return state;
}

// Opens the store as a player's run would, and says what is wrong with the open: any warning or
// error line, or a store in memory only.
std::optional<Preferences> openChecked(const fs::path& path, std::string& error) {
  hd::Log log;
  auto sink = std::make_shared<hd::MemoryLogSink>();
  log.addSink(sink);
  Preferences prefs = Preferences::open(path, log);
  for (const auto& line : sink->lines())
    if (line.level != hd::LogLevel::Info) error = line.text;
  if (error.empty() && !prefs.durable()) error = "the store was not opened from its file";
  if (!error.empty()) return std::nullopt;
  return prefs;
}

// The writer: checks what it opened, reports the store's newest number, then writes the sequence on
// from there, reporting each number once its write returned. Never returns.
[[noreturn]] void writer(const fs::path& path, int64_t acknowledged, int64_t possible, int report) {
  std::string error;
  std::optional<Preferences> prefs = openChecked(path, error);
  if (!prefs) {
    fmt::print(stderr, "writer: the store opened badly: {}\n", error);
    _exit(5);
  }
  const StoreState state = check(*prefs, acknowledged, possible);
  if (!state.error.empty()) {
    fmt::print(stderr, "writer: {}\n", state.error);
    _exit(6);
  }
  if (write(report, &state.newest, sizeof state.newest) != sizeof state.newest) _exit(4);
  for (int64_t n = state.newest + 1;; ++n) {
    const bool done = slotIsText(n) ? prefs->setString(slotKey(n), slotText(n)) : prefs->setInt(slotKey(n), static_cast<int32_t>(n));
    if (!done) _exit(3);
    if (write(report, &n, sizeof n) != sizeof n) _exit(4);
  }
}

struct Figures {
  int kills = 0;
  int killsAfterAWrite = 0;
  int64_t acknowledged = 0;  // the newest acknowledged write of this start: how many there were
  int64_t possible = 0;      // the newest write that can have reached the store
  int64_t acknowledgedBefore = 0;  // acknowledged writes of the earlier starts
  int starts = 0;
  int reopened = 0;          // stores opened and checked after a kill, by the harness or a writer
  int unreadable = 0;
  int lost = 0;
};

int usage() {
  fmt::print(stderr, "usage: preferences_crash_harness [KILLS] [--seed N] [--keep DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int kills = 1000;
  unsigned seed = std::random_device{}();
  std::optional<fs::path> keep;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    char* end = nullptr;
    if (arg == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], &end, 10));
      if (*end) return usage();
    } else if (arg == "--keep" && i + 1 < argc) {
      keep = argv[++i];
    } else {
      kills = static_cast<int>(std::strtol(arg.c_str(), &end, 10));
      if (*end || kills < 1) return usage();
    }
  }
  hd::TempFolder temp("homeday-crash");
  const fs::path folder = keep ? *keep : temp.path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path path = folder / Preferences::kFileName;
  fmt::print("preferences crash harness: {} kills, seed {}, store {}\n", kills, seed, path.string());

  std::mt19937 rng(seed);
  // Up to 20 ms: a writer's open takes about a millisecond, so most kills land among the writes and
  // some inside the open (the migration, the recovery of the last writer's log).
  std::uniform_int_distribution<int> delayUs(0, 20000);
  std::bernoulli_distribution checkNow(0.5);
  Figures figures;

  // One writer killed after `delay` microseconds; false on a fault. `fresh`: it opens a starting
  // store rather than one left by a kill.
  auto killOneWriter = [&](int delay, bool fresh) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      close(fds[0]);
      writer(path, figures.acknowledged, figures.possible, fds[1]);
    }
    close(fds[1]);
    usleep(static_cast<useconds_t>(delay));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ++figures.kills;
    // The first number is where the writer started; the others are its acknowledged writes. The one
    // after the last number it sent may have been in flight.
    int64_t reported = 0;
    int numbers = 0;
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) {
      if (numbers++ > 0) figures.acknowledged = reported;
      figures.possible = reported + 1;
    }
    const bool any = numbers > 1;
    close(fds[0]);
    figures.killsAfterAWrite += any;
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      // The writer stopped by itself: it opened a store that was unreadable or had lost a write.
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      ++figures.reopened;
      if (code == 6)
        ++figures.lost;
      else
        ++figures.unreadable;
      fmt::print(stderr, "kill {}: the writer stopped by itself with status {}\n", figures.kills, code);
      return false;
    }
    if (!fresh) ++figures.reopened;
    return true;
  };
  auto reopenAndCheck = [&] {
    ++figures.reopened;
    std::string error;
    std::optional<Preferences> prefs = openChecked(path, error);
    if (!prefs) {
      ++figures.unreadable;
      fmt::print(stderr, "kill {}: the store opened badly: {}\n", figures.kills, error);
      return false;
    }
    const StoreState state = check(*prefs, figures.acknowledged, figures.possible);
    if (!state.error.empty()) {
      ++figures.lost;
      fmt::print(stderr, "kill {}: {}\n", figures.kills, state.error);
      return false;
    }
    figures.acknowledged = figures.possible = state.newest;
    return true;
  };

  // A fresh starting store in place of the last one.
  auto startAgain = [&] {
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path.string() + suffix, ec);
    if (!fs::copy_file(fs::path(HOMEDAY_SOURCE_DIR) / "tests/unit/fixtures/preferences-format1.db", path, ec)) {
      fmt::print(stderr, "preferences_crash_harness: cannot copy the starting store to {}: {}\n", path.string(), ec.message());
      return false;
    }
    figures.acknowledgedBefore += figures.acknowledged;
    figures.acknowledged = figures.possible = 0;
    ++figures.starts;
    return true;
  };
  std::uniform_int_distribution<int> migrationDelayUs(0, 3000);

  bool ok = true;
  for (int i = 0; i < kills && ok; ++i) {
    const bool fresh = i % 50 == 0;
    if (fresh && !startAgain()) return 1;
    ok = killOneWriter(fresh ? migrationDelayUs(rng) : delayUs(rng), fresh);
    if (ok && (checkNow(rng) || i + 1 == kills)) ok = reopenAndCheck();
  }
  // On a loaded machine a writer may need longer than the short delays to open the store: give a
  // few more writers time enough to get a write done.
  for (int i = 0; i < 10 && ok && figures.killsAfterAWrite == 0; ++i) ok = killOneWriter(200000, false) && reopenAndCheck();
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().find("damaged") != std::string::npos) {
      fmt::print(stderr, "a store was moved aside: {}\n", entry.path().string());
      ok = false;
    }
  if (ok && figures.killsAfterAWrite == 0) {
    fmt::print(stderr, "no writer got as far as a write before it was killed\n");
    ok = false;
  }

  fmt::print("kills {} ({} after at least one acknowledged write, {} starts from a store before the checksums), "
             "acknowledged writes {}, reopened stores checked {}: unreadable {}, acknowledged writes lost {}\n",
             figures.kills, figures.killsAfterAWrite, figures.starts, figures.acknowledgedBefore + figures.acknowledged,
             figures.reopened, figures.unreadable, figures.lost);
  return ok ? 0 : 1;
}
