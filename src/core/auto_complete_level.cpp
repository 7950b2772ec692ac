/*
 * Waits in a sequence and looks up GameManager::Instance only afterwards, when the task is
 * completed.
 */
#include "core/auto_complete_level.h"

#include "core/game_manager.h"

namespace game {

void AutoCompleteLevel::onStart() { startSequence(LevelComplete(), "LevelComplete"); }

hd::Sequence AutoCompleteLevel::LevelComplete() {
  co_await hd::waitSeconds(delay);
  GameManager::Instance->NextTask();
}

}  // namespace game
