// Authoring requirements of the levels that the game does not check at run time, as validator rules:
// a task that places a character, a vehicle or a follow character names where, every level of the
// manager starts switched off, and in a scene with a level clock every level with tasks names it.
#pragma once

#include "platform/scene_validator.h"

namespace game {

/// Adds the level rules to `rules` (registerCoreTypes adds them to the process's rules).
void addLevelRules(hd::ValidationRules& rules);

}  // namespace game
