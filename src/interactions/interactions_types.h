// Registers the interaction and prop types (src/interactions) and their authoring rules.
#pragma once

namespace game {

void registerInteractionsTypes();

}  // namespace game
