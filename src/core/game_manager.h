// The manager of the gameplay scene: shows the level's objective, starts the chosen level, moves it on
// from task to task, pauses and resumes, shows the complete and fail screens, applies the progress
// rules, switches the playable characters and vehicles, and leaves the scene by reloading it or by
// loading the main menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_slider.h"

namespace game {

class AdsManager;
class LevelHandler;
class FadeInOut;
class TextTyper;

class GameManager : public hd::Component {
 public:
  static hd::Ref<GameManager> Instance;  // the manager of the loaded gameplay scene
  static void resetStatics();

  hd::Ref<hd::CanvasGroup> Canvas1, Canvas2, Canvas3;  // the gameplay HUD
  hd::ObjectRef CutsceneCamera;
  hd::ObjectRef DogStuff, DogController, RCCStuff, RccCar, RccAmbulence, InvectorStuff, MomController,
      DadController, BabySitterController, motherBelly;
  std::vector<hd::Ref<LevelHandler>> Gamelevels;  // in play order; every entry starts inactive
  hd::Ref<FadeInOut> ScreenFader;
  hd::Ref<hd::Slider> loadingBar;
  hd::ObjectRef ObjectiveScreen, PauseScreen, FailScreen, CompleteScreen, RateScreen, ATMScreen, LoadingScreen;
  hd::ObjectRef Objective_GoBtn;  // starts the level (Init)
  hd::ObjectRef Objective_OKBtn;  // closes an objective shown during play (HideInfo)
  hd::Ref<TextTyper> Objectivetyper;
  std::optional<std::string> TempMessage;  // what the objective screen shows when opened
  bool isDebug = false;                    // play `level` instead of the menu's choice
  int level = 0;

  void onCreate() override;
  void onStart() override;

  // The objective screen and the level flow.
  void Init();
  void ShowInfo();
  void HideInfo();
  void NextTask();
  void DoFadeINOut();
  void LevelPause();
  void ResumeLevel();
  void LevelFailed();
  void LevelCompleted();
  void Restartlevel();
  void Home();
  void NextLevel();
  void SkipLevelOnRewardedVideo();
  void RateUS();

  // The playable characters and vehicles, each placed at the spawn point `Location`.
  void ActivateInvectorMomPlayer(hd::ObjectRef Location);
  void ActivateInvectorBabySitterPlayer(hd::ObjectRef Location);
  void ActivateInvectorDadPlayer(hd::ObjectRef Location);
  void ActivateDogPlayer(hd::ObjectRef Location);
  void ActivateRCC_CarPlayer(hd::ObjectRef Location);
  void ActivateRCC_Ambulance(hd::ObjectRef Location);
  void HideAllPlayers();

  // The HUD's canvas groups.
  void HidevCanvases();
  void ShowCanvases();

  /// The level has failed or been completed: from then on the other outcome (or the same again), a
  /// task advance and a restart of the level clock are refused until the scene is loaded anew.
  bool levelOver() const { return outcome_ != Outcome::Playing; }

 private:
  enum class Outcome { Playing, Failed, Completed };

  /// Ends the level with `outcome` and stops its clock; false, with one info line naming `operation`
  /// and nothing changed, when the level is already over.
  bool endLevel(Outcome outcome, const char* operation);
  /// Whether the level may still move on; false, with one info line naming `operation`, once it is over.
  bool stillPlaying(const char* operation);

  hd::Sequence StartNextTask();
  hd::Sequence FadeInAndOut();
  hd::Sequence LoadAsyncScene(std::string SceneName);

  /// The level being played: Gamelevels[DataHolder::currentlevel].
  LevelHandler& currentLevel() const;
  /// Activates `container` and `character` (the fields so named) and puts the character at the spawn
  /// point `location`.
  void placeAt(const hd::ObjectRef& container, const char* containerField, const hd::ObjectRef& character,
               const char* characterField, const hd::ObjectRef& location, const char* operation);
  /// Makes the character on foot the one the scene's HUD navigation measures from and views through
  /// (its own camera, when it has one), so the goals' distances are the switched-on character's.
  void followOnHud(const hd::ObjectRef& character);
  /// Shows or hides the three HUD canvas groups.
  void setCanvases(bool shown);
  /// Ends an operation with an analytics report of the current level; a missing analytics handler
  /// (or AdsManager) writes "Firebase instance not found!" instead.
  void reportAnalytics(void (AdsManager::*report)(int level));

  Outcome outcome_ = Outcome::Playing;
};

}  // namespace game
