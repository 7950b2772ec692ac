/*
 * Runs a clock inside a test engine, in both its counting directions, and checks what it displays,
 * when it fails the level and when it stands still. Each test builds a ClockFixture, steps it by
 * whole frames of a chosen length, then looks at the text, the clock's public fields or the
 * failure lines in the log. Expected values follow from frame count times frame length, for
 * example 4 frames of 0.25 s take 61 s to 60 s. The clock type also keeps a static handle to the
 * newest clock, so the fixture resets the statics at both ends to keep tests independent.
 */
#include <gtest/gtest.h>

#include <string>

#include "../engine_fixture.h"
#include "core/timer.h"
#include "platform/ui/ui_text.h"

namespace {

using game::Timer;

// A clock on its own object with its text beside it; the text starts with what a scene would give it.
struct ClockFixture {
  hdtest::TestEngine t;
  hd::Ref<hd::Text> text;
  hd::Ref<Timer> clock;

  explicit ClockFixture(float targetTime, bool paused = false,
                        Timer::TimerType type = Timer::TimerType::TimeCountDown) {
    // This has to come before the clock is added: adding one makes it Timer::Instance, and a later
    // reset would wipe that handle again.
    Timer::resetStatics();
    hd::ObjectRef object = t.engine.createObject("TimeText");
    text = object->addComponent<hd::Text>();
    text->setText("--:--");
    clock = object->addComponent<Timer>();
    // The object is active, so the clock's creation and activation hooks have already run inside
    // addComponent; these fields arrive after them but before the first frame.
    clock->TimeText = text;
    clock->TargetTime = targetTime;
    clock->PasueTime = paused;
    clock->timerType = type;
  }
  // A destructor body runs before the members are destroyed, so the static handle is cleared while
  // the engine is still there.
  ~ClockFixture() { Timer::resetStatics(); }

  void frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) t.engine.runFrame(seconds);
  }
  // Counts over the whole log rather than since the last call, so a second failure at any later
  // point would show up as 2.
  int failures() const {
    int n = 0;
    for (const std::string& line : t.lines())
      if (line.find(" W Level Failed") != std::string::npos) ++n;
    return n;
  }
};

TEST(Timer, FirstRunningFrameShowsTheTimeLeftAfterThatFrame) {
  // Starting paused proves that the placeholder survives until the clock runs. After one running
  // frame a little under 400 s is left, which is 6 min 39 s and a fraction, and the fraction is
  // dropped.
  ClockFixture f(400.0f, /*paused=*/true);
  f.frames(3, hdtest::kFrame);
  EXPECT_EQ(f.text->text(), "--:--") << "a stopped clock leaves the scene's text alone";
  f.clock->PasueTime = false;
  f.frames(1, hdtest::kFrame);
  EXPECT_EQ(f.text->text(), "6:39") << "400 s less one frame";
  EXPECT_EQ(f.failures(), 0);
}

// Frame lengths that are exact in binary, so the clock's values are exact too.
struct FailureCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold letters, digits
  // and underscores only.
  const char* name;
  float targetTime;
  double frameSeconds;
  // Includes the failing frame itself, so it must be at least 1.
  int framesToFail;
  const char* textAtFailure;
};

class TimerFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(TimerFailure, FailsOnTheFrameTheTimeLeftReachesOneSecondAndThenStandsStill) {
  const FailureCase& c = GetParam();
  ClockFixture f(c.targetTime);
  // Stops one frame short of the failure. From 2.0 s, three frames of 0.25 s leave 1.25 s and
  // nothing fails; the fourth leaves exactly 1.0 s, which already counts as failed.
  f.frames(c.framesToFail - 1, c.frameSeconds);
  EXPECT_EQ(f.failures(), 0) << "nothing fails before the time is up";
  f.frames(1, c.frameSeconds);
  EXPECT_EQ(f.failures(), 1);
  // Minutes round down, also below zero: 1.5 s less a 2 s frame is -0.5 s, which is minute -1 plus
  // 59.5 s and reads "-1:59".
  EXPECT_EQ(f.text->text(), c.textAtFailure);
  EXPECT_TRUE(f.clock->PasueTime) << "the clock stops itself";
  const float left = f.clock->TargetTime;
  f.frames(10, c.frameSeconds);
  EXPECT_EQ(f.failures(), 1) << "the level fails once";
  EXPECT_EQ(f.text->text(), c.textAtFailure);
  EXPECT_EQ(f.clock->TargetTime, left);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TimerFailure,
    testing::Values(FailureCase{"ExactlyOneSecondLeftShows0_01", 2.0f, 0.25, 4, "0:01"},
                    FailureCase{"JustUnderOneSecondShows0_00", 1.875f, 0.25, 4, "0:00"},
                    FailureCase{"NothingLeftShows0_00", 3.0f, 1.5, 2, "0:00"},
                    FailureCase{"OneFrameFromAboveOneToBelowZeroShowsMinusOne59", 1.5f, 2.0, 1, "-1:59"},
                    FailureCase{"AClockStartedWithNoTimeFailsOnItsFirstRunningFrame", 0.0f, 0.25, 1, "-1:59"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(Timer, StandsStillWhilePausedAndGoesOnFromWhereItStood) {
  ClockFixture f(61.0f);
  // Four quarter seconds take 61 s to exactly 60 s, the edge where the next frame drops the
  // minute.
  f.frames(4, 0.25);
  EXPECT_EQ(f.text->text(), "1:00");
  f.clock->PasueTime = true;
  f.text->setText("objective");
  f.frames(10, 0.25);
  EXPECT_EQ(f.text->text(), "objective") << "a stopped clock writes nothing";
  EXPECT_EQ(f.clock->TargetTime, 60.0f);
  f.clock->PasueTime = false;
  f.frames(1, 0.25);
  EXPECT_EQ(f.text->text(), "0:59");
  EXPECT_EQ(f.clock->TargetTime, 59.75f);
}

// With no time left a running clock fails on its first frame, so here the pause alone holds the
// failure back.
TEST(Timer, AStoppedClockWithTheScenesDefaultsNeverFails) {
  ClockFixture f(0.0f, /*paused=*/true);
  f.frames(120, hdtest::kFrame);
  EXPECT_EQ(f.failures(), 0);
  EXPECT_EQ(f.text->text(), "--:--");
}

TEST(Timer, AtTimeScaleZeroRefreshesTheSameTextEveryFrameAndDoesNotMove) {
  ClockFixture f(61.0f);
  f.frames(4, 0.25);
  f.t.engine.setTimeScale(0.0);
  for (int i = 0; i < 3; ++i) {
    // Overwriting the text each time shows that the clock writes it on every frame, unlike a
    // paused clock, which would leave "stale" in place.
    f.text->setText("stale");
    f.frames(1, 0.25);
    EXPECT_EQ(f.text->text(), "1:00") << "frame " << i;
  }
  EXPECT_EQ(f.clock->TargetTime, 60.0f);
  f.t.engine.setTimeScale(1.0);
  f.frames(1, 0.25);
  EXPECT_EQ(f.text->text(), "0:59");
}

TEST(Timer, CountingUpShowsTheElapsedTimeAndWithoutALimitNeverFails) {
  // A target of 0 means no limit when counting up, whereas counting down from 0 fails at once.
  ClockFixture f(0.0f, false, Timer::TimerType::TimerCounter);
  f.frames(1, 0.25);
  EXPECT_EQ(f.text->text(), "0:00");
  f.frames(245, 0.25);
  EXPECT_EQ(f.text->text(), "1:01") << "61.5 s";
  EXPECT_EQ(f.failures(), 0);
  EXPECT_FALSE(f.clock->PasueTime);
}

// Counting up against a level time fails after as much play as counting down from it.
struct DirectionCase {
  float levelTime;
  double frameSeconds;
};

class TimerDirections : public testing::TestWithParam<DirectionCase> {};

TEST_P(TimerDirections, CountingUpFailsOnTheSameFrameAsCountingDown) {
  const DirectionCase& c = GetParam();
  // Builds a new fixture per direction, so the two runs share no clock or log. From 3.0 s in steps
  // of 0.5 s both take 4 frames: 1 s is left one way and 2 s have passed the other.
  auto framesToFail = [&](Timer::TimerType type) {
    ClockFixture f(c.levelTime, false, type);
    for (int frame = 1; frame <= 10000; ++frame) {
      f.frames(1, c.frameSeconds);
      if (f.failures() > 0) return frame;
    }
    return -1;
  };
  const int down = framesToFail(Timer::TimerType::TimeCountDown);
  // Without this check, two clocks that never failed would both give -1 and pass as equal.
  EXPECT_GT(down, 0);
  EXPECT_EQ(framesToFail(Timer::TimerType::TimerCounter), down);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimerDirections,
                         testing::Values(DirectionCase{3.0f, 0.5}, DirectionCase{2.0f, 0.25},
                                         DirectionCase{10.0f, 0.125}, DirectionCase{0.5f, 0.25}));

TEST(Timer, CountingUpShowsTheLimitReachedOnItsFailureFrame) {
  ClockFixture f(3.0f, false, Timer::TimerType::TimerCounter);
  // Four half seconds make 2 s, one second short of the limit of 3, and the text shows the time
  // passed rather than the limit.
  f.frames(4, 0.5);
  EXPECT_EQ(f.failures(), 1);
  EXPECT_EQ(f.text->text(), "0:02");
  EXPECT_TRUE(f.clock->PasueTime);
}

TEST(Timer, ResetTimeZeroesTheCurrentDirectionAndShowsIt) {
  {
    SCOPED_TRACE("counting down: no time is left, so the next running frame fails");
    ClockFixture f(61.0f);
    f.frames(4, 0.25);
    // ResetTime writes the text itself, so "0:00" is there before another frame runs. The
    // following frame then goes to -0.25 s, hence "-1:59".
    f.clock->ResetTime();
    EXPECT_EQ(f.text->text(), "0:00");
    EXPECT_EQ(f.clock->TargetTime, 0.0f);
    f.frames(1, 0.25);
    EXPECT_EQ(f.text->text(), "-1:59");
    EXPECT_EQ(f.failures(), 1);
  }
  {
    SCOPED_TRACE("counting up: starts again from zero");
    ClockFixture f(0.0f, false, Timer::TimerType::TimerCounter);
    f.frames(300, 0.25);
    EXPECT_EQ(f.text->text(), "1:15");
    f.clock->ResetTime();
    EXPECT_EQ(f.text->text(), "0:00");
    f.frames(8, 0.25);
    EXPECT_EQ(f.text->text(), "0:02");
  }
  {
    SCOPED_TRACE("while stopped: shown at once, and the clock stays stopped");
    ClockFixture f(61.0f);
    f.frames(4, 0.25);
    f.clock->PasueTime = true;
    f.clock->ResetTime();
    EXPECT_EQ(f.text->text(), "0:00");
    f.frames(5, 0.25);
    EXPECT_TRUE(f.clock->PasueTime);
    EXPECT_EQ(f.failures(), 0);
  }
}

TEST(Timer, AnUnknownDirectionKeepsTheLastValues) {
  ClockFixture f(61.0f);
  f.frames(4, 0.25);
  // No enumerator is matched, so neither a frame nor ResetTime moves the time; both still write
  // the minutes and seconds worked out earlier.
  f.clock->timerType = static_cast<Timer::TimerType>(7);
  f.text->setText("stale");
  f.frames(3, 0.25);
  EXPECT_EQ(f.text->text(), "1:00") << "the last minutes and seconds are shown again";
  EXPECT_EQ(f.clock->TargetTime, 60.0f);
  f.clock->ResetTime();
  EXPECT_EQ(f.clock->TargetTime, 60.0f);
  EXPECT_EQ(f.text->text(), "1:00");
  EXPECT_EQ(f.failures(), 0);
}

TEST(Timer, AHugeLevelTimeShowsWithoutOverflowing) {
  // Close to the largest float: the minutes fit in no integer type, and a quarter second is lost
  // in rounding.
  ClockFixture f(3.0e38f);
  f.frames(1, 0.25);
  EXPECT_FALSE(f.text->text().empty());
  EXPECT_EQ(f.failures(), 0);
}

TEST(Timer, InstanceIsTheClockLastCreatedUntilItIsGone) {
  ClockFixture f(400.0f, true);
  EXPECT_EQ(Timer::Instance, f.clock);
  hd::ObjectRef second = f.t.engine.createObject("Second");
  hd::Ref<Timer> other = second->addComponent<Timer>();
  EXPECT_EQ(Timer::Instance, other);
  // The handle does not fall back to the first clock, which is still alive.
  f.t.engine.destroyImmediate(second);
  EXPECT_FALSE(Timer::Instance) << "a destroyed clock's handle tests absent";
  EXPECT_THROW(Timer::Instance->ResetTime(), hd::MissingReference);
  // Points the handle at a live clock again, so that the reset is what makes it absent in the last
  // check.
  Timer::Instance = f.clock;
  Timer::resetStatics();
  EXPECT_FALSE(Timer::Instance);
}

TEST(Timer, WithoutAManagerInTheSceneTheFailureIsOneErrorLineAndTheClockStillStops) {
  ClockFixture f(1.5f);
  // The clock fails on frame 2 with 1.0 s left; the other 28 frames would repeat the error if it
  // did not stop.
  f.frames(30, 0.25);
  int errors = 0;
  for (const std::string& line : f.t.lines())
    if (line.find(" E Timer.onFrame: ") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1) << testing::PrintToString(f.t.lines());
  EXPECT_EQ(f.failures(), 1);
  EXPECT_TRUE(f.clock->PasueTime);
}

// Without its text the clock still counts and fails the level: only the display is skipped, named in
// one warning.
TEST(Timer, WithoutItsTextTheClockStillFailsTheLevel) {
  ClockFixture f(1.5f);
  // Only the clock's reference is cleared. The text component stays on the object, which is how
  // the last check can see it untouched.
  f.clock->TimeText = {};
  f.frames(30, 0.25);
  EXPECT_EQ(f.failures(), 1);
  EXPECT_TRUE(f.clock->PasueTime);
  int warnings = 0;
  for (const std::string& line : f.t.lines())
    if (line.find(" W Timer on 'TimeText': TimeText is not set; skipped") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1) << testing::PrintToString(f.t.lines());
  EXPECT_EQ(f.text->text(), "--:--");
}

}  // namespace
