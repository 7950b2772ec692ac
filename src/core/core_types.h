// Registers the types of the game state and level flow: the progress store, the gameplay manager,
// the levels and their tasks.
#pragma once

namespace game {

void registerCoreTypes();

}  // namespace game
