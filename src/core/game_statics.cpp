#include "core/game_statics.h"

#include "actors/v_car_enter_exit_manager.h"
#include "core/data_holder.h"
#include "core/game_manager.h"
#include "core/timer.h"
#include "core/unset_reference.h"
#include "frontend/mainmenu_handler.h"
#include "frontend/sounds_controller.h"

namespace game {

void resetGameStatics() {
  DataHolder::resetStatics();
  GameManager::resetStatics();
  MainmenuHandler::resetStatics();
  SoundsController::resetStatics();
  Timer::resetStatics();
  resetUnsetWarnings();
  VCarEnterExitManager::resetStatics();
}

}  // namespace game
