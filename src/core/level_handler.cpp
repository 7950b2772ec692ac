/*
 * Steps a level through its tasks, with TaskCount as the position. Starting the level enters the
 * first task; each later advance switches off the old task's content, switches on the new one's,
 * and then sets the clock, HUD, cutscene camera, players and objective text from the new task's
 * flags, mostly through GameManager. Stepping past the last task hides the players and reports the
 * level as completed.
 */
#include "core/level_handler.h"

#include <fmt/format.h>

#include <string>
#include <string_view>

#include "actors/v_car_enter_exit_manager.h"
#include "core/game_manager.h"
#include "core/timer.h"
#include "core/unset_reference.h"
#include "platform/core/engine.h"

namespace game {
namespace {

std::string taskField(int task, const char* field) { return fmt::format("_LevelTask[{}].{}", task, field); }

}  // namespace

void LevelHandler::onStart() {
  // The time is loaded before the first task is entered, because that task may start the clock,
  // and a running countdown at one second or less fails the level.
  if (_timer) _timer->TargetTime = LevelTime;
  NextTask();
}

const LevelTask* LevelHandler::currentTask() const {
  if (TaskCount < 0 || TaskCount >= static_cast<int>(_LevelTask.size())) return nullptr;
  return &_LevelTask[static_cast<size_t>(TaskCount)];
}

void LevelHandler::NextTask() {
  const int count = static_cast<int>(_LevelTask.size());
  if (TaskCount >= count) return;  // the level is complete: there is no task to leave
  // A level that is not being played has no task to enter. Completing a video-opened level moves
  // DataHolder::currentlevel on at once, so a task advance still on its way then names the next
  // level, which must wait for its own Go.
  if (!object().activeInHierarchy()) return;
  if (TaskCount < -1) {
    engine().log().warning("LevelHandler on '{}': TaskCount {} is below -1; the level starts from its first task",
                           object().path(), TaskCount);
    TaskCount = -1;
  }
  if (const LevelTask* current = currentTask()) setActive(*this, current->Tasks, taskField(TaskCount, "Tasks"), false);
  ++TaskCount;
  engine().log().info("Current Task :{}", TaskCount);

  GameManager& manager = *GameManager::Instance;
  // With three tasks TaskCount runs -1, 0, 1, 2 and then 3, which completes the level; a level
  // without tasks gets here on its first call.
  if (TaskCount >= count) {
    manager.HideAllPlayers();
    engine().log().info("Level Complete !");
    manager.LevelCompleted();
    return;
  }

  const LevelTask& t = _LevelTask[static_cast<size_t>(TaskCount)];
  setActive(*this, t.Tasks, taskField(TaskCount, "Tasks"), true);
  if (present(_timer, *this, "_timer")) _timer->PasueTime = t._pausetimer;
  if (t._pausetimer) {
    manager.HidevCanvases();
    setActive(manager, manager.CutsceneCamera, "CutsceneCamera", true);
  } else {
    manager.ShowCanvases();
    setActive(manager, manager.CutsceneCamera, "CutsceneCamera", false);
  }
  if (t.HideAll) manager.HideAllPlayers();

  if (t.isController) {
    if (t.RccPlayer) {
      if (t.RCC_car)
        manager.ActivateRCC_CarPlayer(t._carPosition);
      else if (t.RCC_Ambulance)
        manager.ActivateRCC_Ambulance(t._carPosition);
    }
    // At most one character is placed, by the first flag set in this order: MomPlayer with
    // DogPlayer places the mother. The vehicle above is chosen independently. The validator's
    // characterFlag repeats this order, so change both together.
    if (t.MomPlayer) {
      manager.ActivateInvectorMomPlayer(t._Position);
      setActive(manager, manager.motherBelly, "motherBelly", t.bally);
    } else if (t.DadPlayer) {
      manager.ActivateInvectorDadPlayer(t._Position);
    } else if (t.DogPlayer) {
      manager.ActivateDogPlayer(t._Position);
    } else if (t.BabySitter) {
      manager.ActivateInvectorBabySitterPlayer(t._Position);
    }
    if (t.FollowAI) {
      t.FollowAI->setActive(true);
      const hd::Transform& spot = t._FllowAIPosition->transform();
      t.FollowAI->transform().setPosition(spot.position());
      t.FollowAI->transform().setRotation(spot.rotation());
      if (present(VCarEnterExitManager::instance, *this, "VCarEnterExitManager.instance"))
        VCarEnterExitManager::instance->FollowAiObj = t.FollowAI;
    }
  }

  if (t.NewObjective) {
    if (t.FollowAI) t.FollowAI->setActive(false);  // a follow character is optional
    manager.TempMessage = t.ObjectiveInfo;
    manager.ShowInfo();
  }
  // Comes after ShowInfo so that the HUD line, which reads TempMessage every frame, ends on the
  // sub-task text; a task without one leaves the previous message standing.
  if (t.SubTasksText) manager.TempMessage = t.SubTasksText;
}

}  // namespace game
