#include "core/game_types.h"

#include "core/core_types.h"
#include "interactions/interactions_types.h"

namespace game {

void registerGameTypes() {
  static const bool registered = [] {
    registerCoreTypes();
    registerInteractionsTypes();
    return true;
  }();
  (void)registered;
}

}  // namespace game
