// Keeps an object circling another about the vertical through it, facing it, at `speed` degrees per
// second of game time.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class RotateArroundObject : public hd::Component {
 public:
  /// The object circled and faced.
  hd::ObjectRef target;
  /// Degrees per second about the vertical.
  float speed = 5.0f;

  /// Moves one frame's arc and turns to face the target; without one it stands still.
  void onFrame() override;

 private:
  bool warned_ = false;  // the missing target is reported once
};

}  // namespace game
