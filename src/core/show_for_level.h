// Shows an object only in one level: each time this behaviour's object becomes active, `Target` is
// switched on when DataHolder.currentlevel is `Level` and off otherwise (the first level's controls
// hint on the objective screen).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class ShowForLevel : public hd::Component {
 public:
  hd::ObjectRef Target;
  int Level = 0;

  void onActivate() override;
};

}  // namespace game
