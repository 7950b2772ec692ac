// One task of a level, authored with the scene: the content it switches on, whether the level clock
// runs, which character or vehicle the player controls from where, and the objective texts it sets.
#pragma once

#include <optional>
#include <string>

#include "platform/core/ref.h"

namespace game {

struct LevelTask {
  std::optional<std::string> TaskName;  // the author's label; nothing reads it
  hd::ObjectRef Tasks;                  // active exactly while this is the current task
  bool HideAll = false;
  bool isController = false;  // the character, vehicle and follow-character fields count only when set
  bool MomPlayer = false;
  bool DadPlayer = false;
  bool BabySitter = false;
  bool DogPlayer = false;
  bool RccPlayer = false;
  bool RCC_car = false;
  bool RCC_Ambulance = false;
  hd::ObjectRef _Position;        // the character's spawn point
  hd::ObjectRef _carPosition;     // the vehicle's spawn point
  hd::ObjectRef _FllowAIPosition; // where the follow character is placed
  bool _pausetimer = false;       // the clock stands still, the HUD hides, the cutscene camera is on
  bool bally = true;              // with MomPlayer: the mother's belly is shown
  bool NewObjective = false;
  std::optional<std::string> ObjectiveInfo;
  std::optional<std::string> SubTasksText;
  hd::ObjectRef FollowAI;
};

}  // namespace game
