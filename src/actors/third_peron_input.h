// The input of the simple third-person walker: the two axes ThirdPersonController acts on. They are
// written by whatever drives the walker; with useVirtualInput the walker reads the virtual input's
// movement axes into them every frame (the player's stick, arrows or W A S D).
#pragma once

#include "platform/core/component.h"

namespace game {

class ThirdPeronInput : public hd::Component {
 public:
  /// Turn axis, -1 to 1: its sign gives the direction of the turn (positive turns right).
  float HorizontalInput = 0.0f;
  /// Forward axis, up to 1; 0 or less stands still.
  float VerticalInput = 0.0f;
  /// Copies the virtual input's movement axes into the two fields every frame.
  bool useVirtualInput = false;

  void onFrame() override;
};

}  // namespace game
