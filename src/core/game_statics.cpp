/*
 * Gathers the resets of the singletons and of the unset-reference warnings in one call; a class
 * that gains static state needs its reset added here, or that state carries over into the next
 * launch.
 */
#include "core/game_statics.h"

#include "actors/v_car_enter_exit_manager.h"
#include "core/data_holder.h"
#include "core/game_manager.h"
#include "core/timer.h"
#include "core/unset_reference.h"
#include "frontend/mainmenu_handler.h"
#include "frontend/sounds_controller.h"
#include "services/ads_manager.h"
#include "services/fire_base_handler.h"

namespace game {

void resetGameStatics() {
  AdsManager::resetStatics();
  FireBaseHandler::resetStatics();
  DataHolder::resetStatics();
  GameManager::resetStatics();
  MainmenuHandler::resetStatics();
  SoundsController::resetStatics();
  Timer::resetStatics();
  resetUnsetWarnings();
  VCarEnterExitManager::resetStatics();
}

}  // namespace game
