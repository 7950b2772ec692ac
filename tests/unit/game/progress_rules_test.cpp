// The progress rules over the preference store and DataHolder::currentlevel: the worked example of
// five levels, then the edge cases of completing, moving on and skipping as a table.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data_holder.h"
#include "core/game_statics.h"
#include "core/progress_rules.h"
#include "platform/core/engine.h"
#include "platform/text/log.h"

namespace {

using game::DataHolder;
using Store = std::map<std::string, std::string>;

// Checks how completing, moving on, skipping and watching a video change the stored progress. The
// rules work on the preference store and on the static DataHolder::currentlevel, so both have to
// be set before a rule is called and both are compared afterwards. The tables take a snapshot of
// the store, apply one rule and compare just the keys that are new or changed, which also catches
// writes nobody expected. Levels count from 0, so the constant is the index of the last one.
constexpr int kLast = 4;  // five levels

struct Progress : ::testing::Test {
  hd::Engine engine;
  // Held by shared pointer because the engine's log takes the sink as well, while the tests read
  // its lines from here.
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();

  Progress() {
    // Reset on entry as well as on exit, so that a current level left by another test in the same
    // program cannot leak in.
    game::resetGameStatics();
    engine.log().addSink(log);
  }
  ~Progress() override { game::resetGameStatics(); }

  hd::Preferences& prefs() { return engine.prefs(); }
  // Returns a copy with the values as text, which is why the expected tables write "500" rather
  // than 500. The cast is needed because this method is const and the engine's prefs() is not.
  Store store() const {
    Store out;
    for (auto& e : const_cast<hd::Engine&>(engine).prefs().entries()) out[e.key] = e.value;
    return out;
  }
  // Adds to what is already stored; a test that needs a clean start calls deleteAll() first.
  void seed(const std::map<std::string, int>& values) {
    for (auto& [k, v] : values) prefs().setInt(k, v);
  }
  // An absent key reads as 0, so a new store and one holding 0 look the same here.
  int a() { return prefs().getInt("unlockedLevels", 0); }
  std::vector<std::string> logTexts() const {
    std::vector<std::string> out;
    for (auto& l : log->lines()) out.push_back(l.text);
    return out;
  }

  // Only completing is given the log, since the other two rules write no lines.
  void complete() { game::applyLevelCompleted(prefs(), engine.log(), kLast); }
  game::NextLevelTarget next() { return game::applyNextLevel(prefs(), kLast); }
  void skip() { game::applyLevelSkipped(prefs(), kLast); }
};

// The steps share one store and one current level, so each row starts from what the row before it
// left, and the order cannot be changed. Every completion adds 500 coins, which takes the balance
// from 500 to 2000 over four of them.
TEST_F(Progress, TheWorkedExampleOfFiveLevels) {
  const struct {
    const char* step;
    std::function<void(Progress&)> act;
    int aAfter, cAfter;
    Store written;  // keys whose value is new or changed by the step
    std::optional<bool> prompt;  // after a completion: whether the rating prompt shows
  } steps[] = {
      {"complete level 0", [](Progress& p) { p.complete(); }, 1, 0,
       {{"unlockedLevels", "1"}, {"Completed0", "1"}, {"Coins", "500"}}, false},
      {"next", [](Progress& p) { EXPECT_EQ(p.next(), game::NextLevelTarget::ReloadGameplay); }, 1, 1, {}, {}},
      {"complete level 1", [](Progress& p) { p.complete(); }, 2, 1,
       {{"unlockedLevels", "2"}, {"Completed1", "1"}, {"Coins", "1000"}}, true},
      {"open level 3 by video in the menu and play it",
       [](Progress& p) {
         // Level 3 is above unlockedLevels, which is 2 here. Completing it therefore leaves that
         // number alone and passes the video opening on to level 4, moving the current level there
         // too.
         game::applyLevelUnlockedByVideo(p.prefs(), 3);
         DataHolder::currentlevel = 3;
       },
       2, 3, {{"LevelunlockedByVideo3", "1"}}, {}},
      {"complete level 3", [](Progress& p) { p.complete(); }, 2, 4,
       {{"LevelunlockedByVideo4", "1"}, {"Coins", "1500"}}, true},
      {"next (c > a, video(4))", [](Progress& p) { EXPECT_EQ(p.next(), game::NextLevelTarget::ReloadGameplay); }, 2, 4,
       {}, {}},
      {"complete level 4 (last, video-opened)", [](Progress& p) { p.complete(); }, 2, 4, {{"Coins", "2000"}}, true},
      {"next (c = last, video(4))", [](Progress& p) { EXPECT_EQ(p.next(), game::NextLevelTarget::ReloadGameplay); }, 2,
       4, {}, {}},
      {"in the menu, play level 2 and skip it",
       [](Progress& p) {
         // Level 2 equals unlockedLevels, so skipping it raises the number to 3 as well as moving
         // on to level 3.
         DataHolder::currentlevel = 2;
         p.skip();
       },
       3, 3, {{"unlockedLevels", "3"}}, {}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    // Must be taken before the step acts, since the difference below is measured against it.
    const Store before = store();
    s.act(*this);
    EXPECT_EQ(a(), s.aAfter);
    EXPECT_EQ(DataHolder::currentlevel, s.cAfter);
    Store changed;
    // Goes over the store as it is after the step, so the result holds keys added or changed; a
    // key rewritten with the same value does not appear.
    for (auto& [k, v] : store())
      if (!before.count(k) || before.at(k) != v) changed[k] = v;
    EXPECT_EQ(changed, s.written);
    // Left empty for steps that are not completions, where the prompt is not asked about.
    if (s.prompt) {
      EXPECT_EQ(game::ratingPromptDue(prefs()), *s.prompt);
    }
  }
}

// One rule applied to a seeded store with a current level.
struct RuleCase {
  const char* name;
  // Written to a store that was just emptied, so a key not listed is truly absent.
  std::map<std::string, int> seed;
  int c;
  enum Rule { Complete, Next, Skip } rule;
  int cAfter;
  Store written;
  // The default lets rows for completing and skipping leave it out, as it is compared for Next
  // alone.
  game::NextLevelTarget target = game::NextLevelTarget::ReloadGameplay;  // for Next
};

TEST_F(Progress, CompletingMovingOnAndSkippingFromEachPlace) {
  using T = game::NextLevelTarget;
  // The rows turn on where the level lies against unlockedLevels and on its video key, which
  // counts first. Completing level 2 with unlockedLevels 2 would normally raise the number to 3,
  // but with LevelunlockedByVideo2 at 1 it writes LevelunlockedByVideo3 and moves to level 3
  // instead. A level above the number without a video key earns coins only, and Next then leads to
  // the main menu. Nothing is opened by video past the last level, and skipping that level returns
  // to level 0.
  const RuleCase cases[] = {
      {"completing the highest open level, the last one", {{"unlockedLevels", 4}}, 4, RuleCase::Complete, 4,
       {{"unlockedLevels", "5"}, {"Completed4", "1"}, {"Coins", "500"}}},
      {"next after the last level completed", {{"unlockedLevels", 5}}, 4, RuleCase::Next, 4, {}, T::MainMenu},
      {"completing an earlier level again", {{"unlockedLevels", 3}, {"Coins", 20}}, 1, RuleCase::Complete, 1,
       {{"Coins", "520"}}},
      {"next after an earlier level", {{"unlockedLevels", 3}}, 1, RuleCase::Next, 2, {}},
      {"completing a level above the highest open one", {{"unlockedLevels", 0}}, 2, RuleCase::Complete, 2,
       {{"Coins", "500"}}},
      {"next after a level above the highest, not video-opened", {}, 2, RuleCase::Next, 2, {}, T::MainMenu},
      {"completing a video-opened level passes the opening on", {{"unlockedLevels", 1}, {"LevelunlockedByVideo3", 1}},
       3, RuleCase::Complete, 4, {{"LevelunlockedByVideo4", "1"}, {"Coins", "500"}}},
      {"completing the highest open level when it is video-opened",
       {{"unlockedLevels", 2}, {"LevelunlockedByVideo2", 1}}, 2, RuleCase::Complete, 3,
       {{"LevelunlockedByVideo3", "1"}, {"Coins", "500"}}},
      {"completing the last level when it is video-opened", {{"unlockedLevels", 2}, {"LevelunlockedByVideo4", 1}}, 4,
       RuleCase::Complete, 4, {{"Coins", "500"}}},
      {"next after the video-opened last level plays it again", {{"unlockedLevels", 2}, {"LevelunlockedByVideo4", 1}},
       4, RuleCase::Next, 4, {}},
      {"a video key other than 1 does not count", {{"unlockedLevels", 0}, {"LevelunlockedByVideo2", 2}}, 2,
       RuleCase::Complete, 2, {{"Coins", "500"}}},
      {"skipping an earlier level keeps unlockedLevels", {{"unlockedLevels", 3}}, 1, RuleCase::Skip, 2, {}},
      {"skipping the highest open level raises it", {{"unlockedLevels", 2}}, 2, RuleCase::Skip, 3,
       {{"unlockedLevels", "3"}}},
      {"skipping the last level plays level 0", {{"unlockedLevels", 4}}, 4, RuleCase::Skip, 0, {}},
      {"skipping a level above the highest, not video-opened", {{"unlockedLevels", 1}}, 3, RuleCase::Skip, 0, {}},
      {"skipping a video-opened level opens the next by video", {{"unlockedLevels", 1}, {"LevelunlockedByVideo3", 1}},
       3, RuleCase::Skip, 4, {{"LevelunlockedByVideo4", "1"}}},
      {"skipping the video-opened last level plays level 0", {{"LevelunlockedByVideo4", 1}}, 4, RuleCase::Skip, 0, {}},
  };
  for (const RuleCase& k : cases) {
    SCOPED_TRACE(k.name);
    // All rows run in one fixture, so the store is emptied between them. A failure here ends the
    // test, since later rows would run on leftover keys.
    ASSERT_TRUE(prefs().deleteAll());
    seed(k.seed);
    DataHolder::currentlevel = k.c;
    // Taken after seeding, so that the seeded keys do not count as changes made by the rule.
    const Store before = store();
    switch (k.rule) {
      case RuleCase::Complete: complete(); break;
      case RuleCase::Next: EXPECT_EQ(next(), k.target); break;
      case RuleCase::Skip: skip(); break;
    }
    EXPECT_EQ(DataHolder::currentlevel, k.cAfter);
    Store changed;
    for (auto& [key, v] : store())
      if (!before.count(key) || before.at(key) != v) changed[key] = v;
    EXPECT_EQ(changed, k.written);
  }
}

// With nothing stored unlockedLevels reads as 0, which opens level 0 and no other. A video for
// level 3 opens that level without opening level 2 below it.
TEST_F(Progress, OpenLevelsOnAnEmptyStoreAndAfterAVideo) {
  EXPECT_TRUE(game::isLevelOpen(prefs(), 0));
  EXPECT_FALSE(game::isLevelOpen(prefs(), 1));
  game::applyLevelUnlockedByVideo(prefs(), 3);
  EXPECT_TRUE(game::isLevelOpen(prefs(), 3));
  EXPECT_FALSE(game::isLevelOpen(prefs(), 2));
}

// The prompt is due from level 1 on, unless Rated is 1. The rows with Rated 0 and 2 show that a
// stored key alone does not silence it.
TEST_F(Progress, TheRatingPromptAfterTheFirstLevelUntilRated) {
  const struct {
    int c;
    std::map<std::string, int> seed;
    bool due;
  } cases[] = {{0, {}, false}, {1, {}, true}, {3, {{"Rated", 0}}, true}, {1, {{"Rated", 1}}, false}, {2, {{"Rated", 2}}, true}};
  for (const auto& k : cases) {
    ASSERT_TRUE(prefs().deleteAll());
    seed(k.seed);
    // The rule reads the level from the static and not from an argument, so it has to be set for
    // each row.
    DataHolder::currentlevel = k.c;
    EXPECT_EQ(game::ratingPromptDue(prefs()), k.due) << "level " << k.c;
  }
}

// The two-digit indexes show that the whole number is appended in decimal, without padding.
TEST_F(Progress, IndexedKeysAreThePrefixAndTheDecimalIndex) {
  EXPECT_EQ(game::videoUnlockKey(10), "LevelunlockedByVideo10");
  EXPECT_EQ(game::videoUnlockKey(0), "LevelunlockedByVideo0");
  EXPECT_EQ(game::completedKey(12), "Completed12");
}

// A stored balance near the int limits (a store edited by hand, or many SaveCoins calls) stays at the
// limit instead of overflowing, whichever way the amount goes.
TEST_F(Progress, TheCoinBalanceIsHeldAtTheIntLimits) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  // SaveCoins is a member of a component, so it needs an object to live on. It writes the same
  // Coins key as completing a level, and both paths must respect the limits.
  auto holder = engine.createObject("Data")->addComponent<DataHolder>();
  // The first row starts 100 below the top and earns 500, which would run 400 over, so it stops at
  // the top. In the fourth row, 5 above the bottom minus 10 would fall 5 below it and stops there.
  // The last row shows that a balance held at the limit can still move back.
  const struct {
    const char* how;
    int before;
    std::function<void()> act;
    int after;
  } cases[] = {
      {"a completed level near the top", kMax - 100, [&] { complete(); }, kMax},
      {"a completed level at the top", kMax, [&] { complete(); }, kMax},
      {"SaveCoins past the top", 10, [&] { holder->SaveCoins(kMax); }, kMax},
      {"SaveCoins past the bottom", kMin + 5, [&] { holder->SaveCoins(-10); }, kMin},
      {"SaveCoins of the lowest amount at the bottom", kMin, [&] { holder->SaveCoins(kMin); }, kMin},
      {"SaveCoins back from the top", kMax, [&] { holder->SaveCoins(-1); }, kMax - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    prefs().setInt("Coins", c.before);
    c.act();
    EXPECT_EQ(prefs().getInt("Coins", 0), c.after);
  }
  // The expected amount is that of the last row, so a row added after it changes this line as
  // well.
  EXPECT_EQ(logTexts().back(), "coins saved " + std::to_string(kMax - 1));
}

// The two completions take different branches. At level 0 the line gives the new unlockedLevels,
// which is 1. At level 3, opened by video, it names the next level, 4. Neither the coins nor the
// video opening itself is logged.
TEST_F(Progress, CompletionLogLines) {
  complete();
  DataHolder::currentlevel = 3;
  // Has to come before the second completion: without the key, level 3 would be above
  // unlockedLevels, earn coins only and log nothing.
  game::applyLevelUnlockedByVideo(prefs(), 3);
  complete();
  EXPECT_EQ(logTexts(), (std::vector<std::string>{"unlocked Level : 1", "4 LevelunlockedByVideo : 1"}));
}

}  // namespace
