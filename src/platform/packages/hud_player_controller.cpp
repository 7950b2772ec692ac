/*
 * Walks the HudPlayerController components in the order findComponents gives and stops at the
 * first enabled one.
 */
#include "platform/packages/hud_player_controller.h"

#include "platform/core/engine.h"

namespace hd {

Ref<HudPlayerController> findEnabledPlayerController(const Engine& engine) {
  for (const Ref<HudPlayerController>& c : engine.findComponents<HudPlayerController>())
    if (c->enabled()) return c;
  return {};
}

}  // namespace hd
