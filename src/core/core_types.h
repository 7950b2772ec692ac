// Registers the types of the game state and level flow (the progress store, the gameplay manager,
// the levels and their tasks) and the validator's rules for them.
#pragma once

namespace game {

void registerCoreTypes();

}  // namespace game
