/*
 * Binds the C++ members of the game-state and level-flow components to string names in the
 * engine's shared type registry: data members as fields, methods as operations. One function does
 * it all in a fixed order, leaf types first, then the types that refer to them, and the scene
 * validation rules last. The names are also a contract with core_rules.cpp, which looks fields
 * such as "_LevelTask", "Gamelevels" and "_timer" up by the same strings, so a name changed on one
 * side has to change on the other.
 */
#include "core/core_types.h"

#include "core/auto_activate_with_delay.h"
#include "core/auto_complete_level.h"
#include "core/check_level_task.h"
#include "core/core_rules.h"
#include "core/data_holder.h"
#include "core/fade_in_out.h"
#include "core/game_manager.h"
#include "core/level_handler.h"
#include "core/level_task.h"
#include "core/objective_line.h"
#include "core/show_for_level.h"
#include "core/timer.h"
#include "core/zone_notice.h"
#include "interactions/text_typer.h"
#include "platform/scene/scene_validator.h"
#include "platform/core/type_registry.h"

namespace game {

// Works on two shared instances, the type registry and the rule set, and returns nothing: its
// whole effect is what it leaves in them.
void registerCoreTypes() {
  hd::TypeRegistry& r = hd::TypeRegistry::instance();

  // Only the two key names are per-object data. The statics (Coins, currentlevel, SoundFx,
  // MusicFx) are left out because they belong to no single component; code sets them and
  // resetStatics() puts them back.
  r.add<DataHolder>("DataHolder")
      .field("unlockedLevels", &DataHolder::unlockedLevels)
      .field("unlockedAllLevels", &DataHolder::unlockedAllLevels)
      .operation("SaveCoins", &DataHolder::SaveCoins);

  // A record, not a component: tasks are the elements of LevelHandler's _LevelTask list, so it is
  // registered ahead of that type. The spawn-point rule reads these names straight from each
  // task's JSON. If tasks were written under another name for "isController", flag() would find
  // nothing, return false, and the rule would skip those tasks without a word. Odd spellings such
  // as "_FllowAIPosition" must therefore stay the same in both places.
  r.addRecord<LevelTask>("LevelTask")
      .field("TaskName", &LevelTask::TaskName)
      .field("Tasks", &LevelTask::Tasks)
      .field("HideAll", &LevelTask::HideAll)
      .field("isController", &LevelTask::isController)
      .field("MomPlayer", &LevelTask::MomPlayer)
      .field("DadPlayer", &LevelTask::DadPlayer)
      .field("BabySitter", &LevelTask::BabySitter)
      .field("DogPlayer", &LevelTask::DogPlayer)
      .field("RccPlayer", &LevelTask::RccPlayer)
      .field("RCC_car", &LevelTask::RCC_car)
      .field("RCC_Ambulance", &LevelTask::RCC_Ambulance)
      .field("_Position", &LevelTask::_Position)
      .field("_carPosition", &LevelTask::_carPosition)
      .field("_FllowAIPosition", &LevelTask::_FllowAIPosition)
      .field("_pausetimer", &LevelTask::_pausetimer)
      .field("bally", &LevelTask::bally)
      .field("NewObjective", &LevelTask::NewObjective)
      .field("ObjectiveInfo", &LevelTask::ObjectiveInfo)
      .field("SubTasksText", &LevelTask::SubTasksText)
      .field("FollowAI", &LevelTask::FollowAI);

  // The level clock and the screen fader come before the level and the manager, whose fields name them.
  r.addEnum<Timer::TimerType>("Timer.TimerType", {{"TimeCountDown", Timer::TimerType::TimeCountDown},
                                                  {"TimerCounter", Timer::TimerType::TimerCounter}});
  // PasueTime is open to authoring, but GameManager also writes it at run time: true when the
  // objective is reopened or the level ends, false when the objective is closed during play.
  // TimeText must be set in every scene that holds a Timer, or validation reports it.
  r.add<Timer>("Timer")
      .field("timerType", &Timer::timerType)
      .field("TimeText", &Timer::TimeText)
      .field("TargetTime", &Timer::TargetTime)
      .field("PasueTime", &Timer::PasueTime)
      .operation("ResetTime", &Timer::ResetTime);

  // Both sets of operations are exposed: the Fade_ methods are virtual, and DoFadeIn and DoFadeOut
  // forward to them. Fade_In_Out is the one operation here that takes an argument, the bool that
  // picks the target colour.
  r.add<FadeInOut>("FadeInOut")
      .field("graphic", &FadeInOut::graphic)
      .field("FadeIn", &FadeInOut::FadeIn)
      .field("FadeOut", &FadeInOut::FadeOut)
      .field("time", &FadeInOut::time)
      .operation("Fade_In_Out", &FadeInOut::Fade_In_Out)
      .operation("Fade_In", &FadeInOut::Fade_In)
      .operation("Fade_Out", &FadeInOut::Fade_Out)
      .operation("DoFadeIn", &FadeInOut::DoFadeIn)
      .operation("DoFadeOut", &FadeInOut::DoFadeOut);

  // TaskCount is authored data, with -1 meaning that no task has been entered; validation rejects
  // anything lower. _timer may stay empty in a scene without a Timer, or for a level with no
  // tasks. NextTask here advances the level directly, while the GameManager operation of the same
  // name first checks that the level is not over and starts the screen fade.
  r.add<LevelHandler>("LevelHandler")
      .field("LevelTime", &LevelHandler::LevelTime)
      .field("_timer", &LevelHandler::_timer)
      .field("LevelObjective", &LevelHandler::LevelObjective)
      .field("_LevelTask", &LevelHandler::_LevelTask)
      .field("TaskCount", &LevelHandler::TaskCount)
      .operation("NextTask", &LevelHandler::NextTask);

  // The order of Gamelevels matters, since DataHolder::currentlevel is an index into it: moving an
  // entry changes which level a number plays. isDebug and level work as a pair that overrides that
  // index at scene start. The Activate... methods are not registered as operations; they need a
  // spawn point and are called from code.
  r.add<GameManager>("GameManager")
      .field("Canvas1", &GameManager::Canvas1)
      .field("Canvas2", &GameManager::Canvas2)
      .field("Canvas3", &GameManager::Canvas3)
      .field("CutsceneCamera", &GameManager::CutsceneCamera)
      .field("DogStuff", &GameManager::DogStuff)
      .field("DogController", &GameManager::DogController)
      .field("RCCStuff", &GameManager::RCCStuff)
      .field("RccCar", &GameManager::RccCar)
      .field("RccAmbulence", &GameManager::RccAmbulence)
      .field("InvectorStuff", &GameManager::InvectorStuff)
      .field("MomController", &GameManager::MomController)
      .field("DadController", &GameManager::DadController)
      .field("BabySitterController", &GameManager::BabySitterController)
      .field("motherBelly", &GameManager::motherBelly)
      .field("Gamelevels", &GameManager::Gamelevels)
      .field("ScreenFader", &GameManager::ScreenFader)
      .field("loadingBar", &GameManager::loadingBar)
      .field("ObjectiveScreen", &GameManager::ObjectiveScreen)
      .field("PauseScreen", &GameManager::PauseScreen)
      .field("FailScreen", &GameManager::FailScreen)
      .field("CompleteScreen", &GameManager::CompleteScreen)
      .field("RateScreen", &GameManager::RateScreen)
      .field("ATMScreen", &GameManager::ATMScreen)
      .field("LoadingScreen", &GameManager::LoadingScreen)
      .field("Objective_GoBtn", &GameManager::Objective_GoBtn)
      .field("Objective_OKBtn", &GameManager::Objective_OKBtn)
      .field("Objectivetyper", &GameManager::Objectivetyper)
      .field("TempMessage", &GameManager::TempMessage)
      .field("isDebug", &GameManager::isDebug)
      .field("level", &GameManager::level)
      .operation("Init", &GameManager::Init)
      .operation("ShowInfo", &GameManager::ShowInfo)
      .operation("HideInfo", &GameManager::HideInfo)
      .operation("NextTask", &GameManager::NextTask)
      .operation("DoFadeINOut", &GameManager::DoFadeINOut)
      .operation("LevelPause", &GameManager::LevelPause)
      .operation("ResumeLevel", &GameManager::ResumeLevel)
      .operation("LevelFailed", &GameManager::LevelFailed)
      .operation("LevelCompleted", &GameManager::LevelCompleted)
      .operation("Restartlevel", &GameManager::Restartlevel)
      .operation("Home", &GameManager::Home)
      .operation("NextLevel", &GameManager::NextLevel)
      .operation("SkipLevelOnRewardedVideo", &GameManager::SkipLevelOnRewardedVideo)
      .operation("RateUS", &GameManager::RateUS)
      .operation("HideAllPlayers", &GameManager::HideAllPlayers)
      .operation("HidevCanvases", &GameManager::HidevCanvases)
      .operation("ShowCanvases", &GameManager::ShowCanvases);

  // Task triggers and automatic actions.
  r.add<CheckLevelTask>("CheckLevelTask");
  r.add<AutoCompleteLevel>("AutoCompleteLevel").field("delay", &AutoCompleteLevel::delay);
  // The dotted name puts the enum under its owner, as with Timer.TimerType, which keeps a word as
  // general as "Type" apart from other enums.
  r.addEnum<AutoActivateWithDelay::Type>("AutoActivateWithDelay.Type", {{"Activate", AutoActivateWithDelay::Type::Activate},
                                                                        {"DeActivate", AutoActivateWithDelay::Type::DeActivate}});
  r.add<AutoActivateWithDelay>("AutoActivateWithDelay")
      .field("ActionType", &AutoActivateWithDelay::ActionType)
      .field("Delay", &AutoActivateWithDelay::Delay)
      .field("_Object", &AutoActivateWithDelay::_Object);

  // The HUD's objective line and the first level's hint.
  r.add<ObjectiveLine>("ObjectiveLine").field("Line", &ObjectiveLine::Line).field("Pill", &ObjectiveLine::Pill);
  // Notice is mandatory in scenes: a rule in core_rules.cpp reports a ZoneNotice that leaves it
  // unset.
  r.add<ZoneNotice>("ZoneNotice").field("Notice", &ZoneNotice::Notice);
  r.add<ShowForLevel>("ShowForLevel").field("Target", &ShowForLevel::Target).field("Level", &ShowForLevel::Level);

  // Only stores the rules. Each one is a callable that receives a scene later, so no scene is
  // checked during this call.
  addCoreRules(hd::ValidationRules::instance());
}

}  // namespace game
