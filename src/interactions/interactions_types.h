// Registers the interaction types (carrying, ...) with the type registry, and their authoring rules
// with the validator. Called by game::registerGameTypes(); calling again is harmless.
#pragma once

namespace game {

void registerInteractionsTypes();

}  // namespace game
