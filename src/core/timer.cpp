#include "core/timer.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "core/game_manager.h"
#include "core/unset_reference.h"
#include "platform/core/engine.h"
#include "platform/text/log.h"

namespace game {

hd::Ref<Timer> Timer::Instance;

namespace {

// floor(v) as an int, held to the int range: a clock value far beyond any level time (or not a number)
// shows a wrong text rather than overflowing.
int floorToInt(double v) {
  constexpr double kLow = std::numeric_limits<int>::min();
  constexpr double kHigh = std::numeric_limits<int>::max();
  if (!(v > kLow)) return std::numeric_limits<int>::min();
  if (v >= kHigh) return std::numeric_limits<int>::max();
  return static_cast<int>(std::floor(v));
}

}  // namespace

void Timer::onCreate() { Instance = ref<Timer>(); }

void Timer::onFrame() {
  if (PasueTime) return;
  const float frameTime = engine().time().deltaTime();
  bool counted = true;
  switch (timerType) {
    case TimerType::TimeCountDown:
      TargetTime -= frameTime;
      currentTime = TargetTime;
      break;
    case TimerType::TimerCounter:
      timer += frameTime;
      currentTime = timer;
      break;
    default:
      counted = false;  // a direction the clock does not know: the last values stand
      break;
  }
  if (counted) {
    // In double, so that a float just below a whole minute cannot round up to it (2:-1).
    const double v = currentTime;
    minutes = floorToInt(v / 60.0);
    seconds = floorToInt(v - minutes * 60.0);
  }
  showTime();
  if (timeIsUp()) {
    engine().log().warning("Level Failed");
    PasueTime = true;
    GameManager::Instance->LevelFailed();
  }
}

void Timer::ResetTime() {
  switch (timerType) {
    case TimerType::TimeCountDown:
      TargetTime = 0.0f;
      minutes = seconds = 0;
      break;
    case TimerType::TimerCounter:
      timer = 0.0f;
      minutes = seconds = 0;
      break;
    default:
      break;
  }
  showTime();
}

void Timer::showTime() {
  TimeString = fmt::format("{}:{:02}", minutes, seconds);
  // Without its text the clock still counts and fails the level; only the display is skipped.
  if (present(TimeText, *this, "TimeText")) TimeText->setText(*TimeString);
}

bool Timer::timeIsUp() const {
  // Counting up, the level fails after as much play as a countdown from the same level time would
  // allow (at one second left); a clock without a limit (TargetTime <= 0) only counts.
  if (timerType == TimerType::TimerCounter) return TargetTime > 0.0f && currentTime >= TargetTime - 1.0f;
  return currentTime <= 1.0f;
}

void Timer::resetStatics() { Instance = {}; }

}  // namespace game
