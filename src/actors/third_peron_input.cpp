/*
 * Copies the virtual input's movement axes into the two fields each frame; without that system
 * they keep their last values.
 */
#include "actors/third_peron_input.h"

#include "platform/core/engine.h"
#include "platform/packages/virtual_input.h"

namespace game {

void ThirdPeronInput::onFrame() {
  if (!useVirtualInput) return;
  if (hd::VirtualInput* input = engine().findSystem<hd::VirtualInput>()) {
    const hd::MovementAxes axes = input->playerMovement();
    HorizontalInput = axes.horizontal;
    VerticalInput = axes.vertical;
  }
}

}  // namespace game
