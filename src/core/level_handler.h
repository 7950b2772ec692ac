// A level: its clock setting, its objective and its tasks, entered one after another. The level never
// decides that a task is done; task content asks GameManager, which calls NextTask a frame later.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/level_task.h"
#include "platform/core/component.h"

namespace game {

class Timer;

class LevelHandler : public hd::Component {
 public:
  float LevelTime = 400.0f;  // seconds on the level clock at the start of the level
  hd::Ref<Timer> _timer;     // the level clock, the same object as Timer::Instance
  std::optional<std::string> LevelObjective;
  std::vector<LevelTask> _LevelTask;
  int TaskCount = -1;  // -1 before the first task; the number of tasks once the level is complete

  /// Loads the level clock and enters the first task.
  void onStart() override;

  /// Leaves the current task and enters the next, or completes the level after the last one.
  /// Rejected, with nothing changed, once the level is complete or while its object is inactive.
  void NextTask();

  /// The current task, or nullptr before the first task and after the last.
  const LevelTask* currentTask() const;
};

}  // namespace game
