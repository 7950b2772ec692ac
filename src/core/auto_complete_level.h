// Completes the current level task a fixed time of game time after its object first becomes active;
// placed in a task's content, a task that ends sooner (its content deactivated) cancels it.
#pragma once

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace game {

class AutoCompleteLevel : public hd::Component {
 public:
  /// Seconds of game time before the current task is completed.
  float delay = 7.0f;

  /// Starts the LevelComplete sequence, once for the behaviour's life.
  void onStart() override;

 private:
  hd::Sequence LevelComplete();
};

}  // namespace game
