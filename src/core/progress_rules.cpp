/*
 * Keeps progress as one highest unlocked index plus a separate video flag per level, so a level
 * can be open beyond that index. Completion is applied before the choice of the next level, which
 * relies on the index or flag that completion has just stored.
 */
#include "core/progress_rules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/data_holder.h"
#include "platform/text/log.h"
#include "platform/services/preferences.h"

namespace game {
namespace {

constexpr int kCoinsPerLevel = 500;

int unlockedLevels(const hd::Preferences& prefs) { return prefs.getInt("unlockedLevels", 0); }
bool videoOpened(const hd::Preferences& prefs, int level) { return prefs.getInt(videoUnlockKey(level), 0) == 1; }

}  // namespace

std::string videoUnlockKey(int level) { return "LevelunlockedByVideo" + std::to_string(level); }
std::string completedKey(int level) { return "Completed" + std::to_string(level); }

int addCoins(hd::Preferences& prefs, int amount, const std::string& key) {
  constexpr int64_t kLow = std::numeric_limits<int>::min();
  constexpr int64_t kHigh = std::numeric_limits<int>::max();
  // Summed in 64 bits before clamping: 2147483600 + 500 would overflow an int, and is stored as
  // 2147483647 instead.
  const int balance = static_cast<int>(std::clamp(int64_t{prefs.getInt(key, 0)} + amount, kLow, kHigh));
  prefs.setInt(key, balance);
  return balance;
}

bool isLevelOpen(const hd::Preferences& prefs, int level) {
  return level <= unlockedLevels(prefs) || videoOpened(prefs, level);
}

void applyLevelCompleted(hd::Preferences& prefs, hd::Log& log, int last) {
  const int a = unlockedLevels(prefs);
  int& c = DataHolder::currentlevel;
  // With unlockedLevels 2, completing level 2 stores 3 and leaves currentlevel at 2 for
  // applyNextLevel to move. Replaying level 1, not video-opened, only earns the coins.
  if (c == a && !videoOpened(prefs, a)) {
    prefs.setInt("unlockedLevels", a + 1);
    prefs.setInt(completedKey(c), 1);
    log.info("unlocked Level : {}", unlockedLevels(prefs));
  } else if (videoOpened(prefs, c) && c < last) {
    // Here currentlevel itself moves: completing video-opened level 5 with unlockedLevels 2 makes
    // it 6 and flags 6 as opened. applyNextLevel then finds 6 above 2 but opened, and reloads
    // without moving again.
    ++c;
    prefs.setInt(videoUnlockKey(c), 1);
    log.info("{} LevelunlockedByVideo : {}", c, prefs.getInt(videoUnlockKey(c), 0));
  }
  addCoins(prefs, kCoinsPerLevel);
}

NextLevelTarget applyNextLevel(const hd::Preferences& prefs, int last) {
  const int a = unlockedLevels(prefs);
  int& c = DataHolder::currentlevel;
  if (c > a || c >= last) return videoOpened(prefs, c) ? NextLevelTarget::ReloadGameplay : NextLevelTarget::MainMenu;
  ++c;
  return NextLevelTarget::ReloadGameplay;
}

void applyLevelUnlockedByVideo(hd::Preferences& prefs, int level) { prefs.setInt(videoUnlockKey(level), 1); }

void applyLevelSkipped(hd::Preferences& prefs, int last) {
  const int a = unlockedLevels(prefs);
  int& c = DataHolder::currentlevel;
  if (c <= a && c < last && !videoOpened(prefs, c)) {
    // Taken before the increment, since only skipping the highest unlocked level raises
    // unlockedLevels; skipping level 1 of 3 just moves on to 2.
    const bool wasHighest = c == a;
    ++c;
    if (wasHighest) prefs.setInt("unlockedLevels", c);
  } else if (videoOpened(prefs, c) && c < last) {
    ++c;
    prefs.setInt(videoUnlockKey(c), 1);
  } else {
    c = 0;
  }
}

bool ratingPromptDue(const hd::Preferences& prefs) {
  return prefs.getInt("Rated", 0) != 1 && DataHolder::currentlevel >= 1;
}

}  // namespace game
