// The HUD navigation package's player-controller mark: the game puts one on the car and one on the
// on-foot character and keeps exactly one of them enabled, the one the player controls now.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {

class Engine;

/// Holds no data: its enabled flag says whether its object is the one the player controls.
class HudPlayerController : public Component {};

/// The first enabled HudPlayerController on an active object, depth-first: the player's character
/// or car. Empty when none is.
Ref<HudPlayerController> findEnabledPlayerController(const Engine& engine);

}  // namespace hd
