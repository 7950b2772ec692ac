// Registers every type of the game with the engine's type registry, once per process, before any
// scene is read.
#pragma once

namespace game {

void registerGameTypes();

}  // namespace game
