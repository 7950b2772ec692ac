// Switches a scene object on (or off) a fixed time of game time after its own object first becomes
// active; a task that ends sooner (its content deactivated) cancels the action.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace game {

class AutoActivateWithDelay : public hd::Component {
 public:
  /// What happens to _Object when the wait is over.
  enum class Type { Activate = 0, DeActivate = 1 };

  Type ActionType = Type::Activate;
  /// Seconds of game time before acting.
  float Delay = 0.0f;
  /// The object activated or deactivated.
  hd::ObjectRef _Object;

  /// Starts the DoAction sequence, once for the behaviour's life.
  void onStart() override;

 private:
  hd::Sequence DoAction();
};

}  // namespace game
