/*
 * Connects the window's focus to the level: FocusPause decides what a focus change means, and
 * these functions supply the level's state, carry out the decision and log it. The act is returned
 * so the caller can do its own part.
 */
#include "app/level_focus.h"

#include "core/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/text/log.h"

namespace hd {
namespace {

bool shown(const ObjectRef& screen) { return screen && screen->activeInHierarchy(); }

}  // namespace

bool levelPlaying(const Engine& engine) {
  const game::GameManager* manager = game::GameManager::Instance.get();
  // No manager, a finished level or stopped time each mean there is nothing to pause.
  if (!manager || manager->levelOver() || engine.timeScale() <= 0.0) return false;
  return !shown(manager->ObjectiveScreen) && !shown(manager->PauseScreen) && !shown(manager->LoadingScreen);
}

void pauseLevel(const Engine& engine) {
  // Does nothing unless the level is playing, so an open pause screen is not paused again.
  if (levelPlaying(engine)) game::GameManager::Instance->LevelPause();
}

FocusPause::Act loseFocus(FocusPause& focus, bool enabled, Engine& engine) {
  // Whether the level plays is read before pausing, which would change the answer.
  const FocusPause::Act act = focus.focusLost(enabled, levelPlaying(engine));
  if (act == FocusPause::Act::PauseLevel) {
    engine.log().info("The window lost the focus: the level is paused");
    pauseLevel(engine);
  } else if (act == FocusPause::Act::StandStill) {
    engine.log().info("The window lost the focus: the game waits for it to come back");
  }
  return act;
}

FocusPause::Act regainFocus(FocusPause& focus, Engine& engine) {
  const FocusPause::Act act = focus.focusGained();
  if (act == FocusPause::Act::Resume) engine.log().info("The window has the focus again: the game goes on");
  return act;
}

}  // namespace hd
