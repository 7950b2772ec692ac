#include "core/game_statics.h"

#include "core/data_holder.h"
#include "core/game_manager.h"

namespace game {

void resetGameStatics() {
  DataHolder::resetStatics();
  GameManager::resetStatics();
}

}  // namespace game
