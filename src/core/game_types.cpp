#include "core/game_types.h"

#include "actors/actors_types.h"
#include "core/core_types.h"
#include "frontend/frontend_types.h"
#include "interactions/interactions_types.h"
#include "services/services_types.h"

namespace game {

void registerGameTypes() {
  static const bool registered = [] {
    // Types that others' fields refer to come first, so that those fields name them by their
    // registered names (GameManager's Objectivetyper names TextTyper).
    registerInteractionsTypes();
    registerCoreTypes();
    registerFrontendTypes();
    registerActorsTypes();
    registerServicesTypes();
    return true;
  }();
  (void)registered;
}

}  // namespace game
