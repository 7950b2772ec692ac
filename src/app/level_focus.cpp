#include "app/level_focus.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace hd {
namespace {

bool shown(const ObjectRef& screen) { return screen && screen->activeInHierarchy(); }

}  // namespace

bool levelPlaying(const Engine& engine) {
  const game::GameManager* manager = game::GameManager::Instance.get();
  if (!manager || manager->levelOver() || engine.timeScale() <= 0.0) return false;
  return !shown(manager->ObjectiveScreen) && !shown(manager->PauseScreen) && !shown(manager->LoadingScreen);
}

void pauseLevel(const Engine& engine) {
  if (levelPlaying(engine)) game::GameManager::Instance->LevelPause();
}

}  // namespace hd
