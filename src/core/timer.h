// The level clock of the gameplay scene: counts the level's time down (or up), shows it as minutes and
// seconds in a UI text every running frame, and fails the level when it runs out. It stands still while
// `PasueTime` is set: before the level starts, during cutscene tasks, while the objective screen is
// open, and after it has failed the level.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_text.h"

namespace game {

class Timer : public hd::Component {
 public:
  enum class TimerType { TimeCountDown = 0, TimerCounter = 1 };

  /// The clock of the loaded gameplay scene, set on creation; absent once that clock is gone.
  static hd::Ref<Timer> Instance;

  /// Counting direction.
  TimerType timerType = TimerType::TimeCountDown;
  /// Where the clock is shown.
  hd::Ref<hd::Text> TimeText;
  /// Seconds left when counting down; the level sets it to its `LevelTime` when it starts (400 is a
  /// typical level). Counting up, the level's limit (see docs/game.md, "Timer").
  float TargetTime = 0.0f;
  /// The clock stands still. The scene starts with it set; the level's first task decides.
  bool PasueTime = true;

  /// Sets the clock of the current counting direction back to zero and shows it (0:00).
  void ResetTime();

  void onCreate() override;
  void onFrame() override;

  /// Puts the statics back to their launch values (no clock).
  static void resetStatics();

 private:
  /// Forms "m:ss" from `minutes` and `seconds`, keeps it in `TimeString` and shows it in `TimeText`.
  void showTime();
  /// Whether `currentTime` has reached the point where the level fails, for the counting direction.
  bool timeIsUp() const;

  int minutes = 0;
  int seconds = 0;
  float timer = 0.0f;
  float currentTime = 0.0f;
  std::optional<std::string> TimeString;
};

}  // namespace game
