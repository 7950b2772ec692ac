// The rules by which completing, skipping and video-opening levels move the player's progress, over
// the preference store and DataHolder::currentlevel. `last` is the index of the last level.
#pragma once

#include <string>

namespace hd {
class Log;
class Preferences;
}  // namespace hd

namespace game {

/// "LevelunlockedByVideo" + level, "Completed" + level: the prefix and the decimal index, nothing between.
std::string videoUnlockKey(int level);
std::string completedKey(int level);

/// Level n is open when n <= "unlockedLevels" or it is video-opened.
bool isLevelOpen(const hd::Preferences& prefs, int level);

/// Adds `amount` (negative through SaveCoins) to the coin balance stored under `key`, held to the int
/// range, so a stored balance near a limit stays at that limit; returns the new balance.
int addCoins(hd::Preferences& prefs, int amount, const std::string& key = "Coins");

/// A level was completed: unlocks the next level (or passes a video opening on), adds 500 coins.
void applyLevelCompleted(hd::Preferences& prefs, hd::Log& log, int last);

/// Where "Next" goes after a completed level; moves DataHolder::currentlevel when it plays the next one.
enum class NextLevelTarget { ReloadGameplay, MainMenu };
NextLevelTarget applyNextLevel(const hd::Preferences& prefs, int last);

/// A rewarded video opened locked level `level` in the menu.
void applyLevelUnlockedByVideo(hd::Preferences& prefs, int level);

/// A rewarded video skipped the current level: moves DataHolder::currentlevel to the level to play.
void applyLevelSkipped(hd::Preferences& prefs, int last);

/// After a completed level: whether the rating prompt is offered.
bool ratingPromptDue(const hd::Preferences& prefs);

}  // namespace game
