// Authoring requirements of carried items that the game does not check at run time, as validator
// rules: every pick-up and put-down zone carries its item data, and a carrying character names its
// rig layers and its in-hand copies.
#pragma once

#include "platform/scene/scene_validator.h"

namespace game {

/// Adds the carrying rules to `rules` (registerInteractionsTypes adds them to the process's rules).
void addCarryingRules(hd::ValidationRules& rules);

}  // namespace game
