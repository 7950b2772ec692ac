/*
 * Runs the gameplay scene from objective screen to end screen. onStart shows the objective of the
 * level that DataHolder::currentlevel selects, Init switches that level on, and NextTask advances
 * it beside a screen fade. LevelFailed and LevelCompleted record the result in outcome_ through
 * endLevel, after which starting, advancing or ending the level again is refused. Restartlevel,
 * Home and NextLevel leave by loading a scene.
 */
#include "core/game_manager.h"

#include <fmt/format.h>

#include <stdexcept>
#include <string_view>
#include <utility>

#include "actors/v_car_enter_exit_manager.h"
#include "core/data_holder.h"
#include "core/fade_in_out.h"
#include "core/level_handler.h"
#include "core/timer.h"
#include "core/progress_rules.h"
#include "core/unset_reference.h"
#include "frontend/sounds_controller.h"
#include "interactions/text_typer.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/packages/hud_navigation.h"
#include "platform/view/camera.h"
#include "platform/text/number_format.h"
#include "services/ads_manager.h"

namespace game {
namespace {

constexpr int kTargetFrameRate = 600;
// The level whose follow character comes back when its objective is closed: that level's content
// needs it beside the player again.
constexpr int kFollowerReturnsLevel = 3;

// Turns an unset controller into null, so callers wrap their sound in one if and the rest of the
// operation goes on without it. levelClock does the same for the timer.
SoundsController* sounds(const hd::Component& owner) {
  return present(SoundsController::Instance, owner, "SoundsController.Instance") ? SoundsController::Instance.get()
                                                                                 : nullptr;
}

Timer* levelClock(const hd::Component& owner) {
  return present(Timer::Instance, owner, "Timer.Instance") ? Timer::Instance.get() : nullptr;
}

void setAudioPaused(hd::Engine& engine, bool paused) {
  if (auto* audio = engine.findSystem<hd::AudioSystem>()) audio->setPaused(paused);
}

// Hides through alpha and input only; the canvas object's active state is not touched.
void setCanvas(const hd::Component& owner, const hd::Ref<hd::CanvasGroup>& canvas, std::string_view field, bool shown) {
  if (!present(canvas, owner, field)) return;
  canvas->interactable = shown;
  canvas->setAlpha(shown ? 1.0f : 0.0f);
}

}  // namespace

hd::Ref<GameManager> GameManager::Instance;

void GameManager::resetStatics() { Instance = {}; }

// Time scale and audio pause belong to the engine, not the scene. LevelPause sets them and
// Restartlevel does not undo them, so a level restarted from the pause screen would begin frozen
// and silent without the reset here.
void GameManager::onCreate() {
  Instance = ref<GameManager>();
  engine().setTimeScale(1.0);
  setAudioPaused(engine(), false);
  engine().app().setTargetFrameRate(kTargetFrameRate);
  setActive(*this, CutsceneCamera, "CutsceneCamera", false);
}

void GameManager::onStart() {
  // Has to precede the first currentLevel() call, which reads this index. With isDebug on and
  // level at 2, each start of the scene plays Gamelevels[2], whatever was chosen before.
  if (isDebug) DataHolder::currentlevel = level;
  setActive(*this, ObjectiveScreen, "ObjectiveScreen", true);
  TempMessage = currentLevel().LevelObjective;
  if (present(Objectivetyper, *this, "Objectivetyper")) Objectivetyper->ResetText(TempMessage);
  setActive(*this, Objective_GoBtn, "Objective_GoBtn", true);
  setActive(*this, Objective_OKBtn, "Objective_OKBtn", false);
  if (SoundsController* s = sounds(*this)) s->PlayMusic(s->GamePlayMusic);
}

// Throws instead of returning null, so callers use the result unchecked. With 5 entries, 0 to 4
// are accepted, while -1 and 5 throw out_of_range; an accepted index whose entry is empty throws
// MissingReference.
LevelHandler& GameManager::currentLevel() const {
  const int index = DataHolder::currentlevel;
  if (index < 0 || index >= static_cast<int>(Gamelevels.size()))
    throw std::out_of_range(fmt::format("the current level {} is not in Gamelevels ({} levels)", index, Gamelevels.size()));
  const hd::Ref<LevelHandler>& entry = Gamelevels[static_cast<size_t>(index)];
  if (!entry) throw hd::MissingReference(fmt::format("Gamelevels[{}] names no LevelHandler", index));
  return *entry;
}

// Activating the level object is what starts its tasks, so nothing of the level runs while the
// player reads the first objective.
void GameManager::Init() {
  if (!stillPlaying("Init")) return;
  setActive(*this, ObjectiveScreen, "ObjectiveScreen", false);
  currentLevel().object().setActive(true);
  if (SoundsController* s = sounds(*this)) s->SpecialButtonSound();
  reportAnalytics(&AdsManager::LevelStartAnalytics);
}

// Reopens the objective during play, with the OK button in place of Go. It stops audio and the
// level clock but leaves the time scale alone, unlike LevelPause, so game time goes on behind the
// screen.
void GameManager::ShowInfo() {
  setActive(*this, Objective_GoBtn, "Objective_GoBtn", false);
  setActive(*this, Objective_OKBtn, "Objective_OKBtn", true);
  setActive(*this, ObjectiveScreen, "ObjectiveScreen", true);
  if (!TempMessage) TempMessage = currentLevel().LevelObjective;
  if (present(Objectivetyper, *this, "Objectivetyper")) Objectivetyper->ResetText(TempMessage);
  setAudioPaused(engine(), true);
  if (Timer* clock = levelClock(*this)) clock->PasueTime = true;
  if (SoundsController* s = sounds(*this)) s->ButtonSound();
}

void GameManager::HideInfo() {
  setActive(*this, Objective_GoBtn, "Objective_GoBtn", true);
  setActive(*this, Objective_OKBtn, "Objective_OKBtn", false);
  setAudioPaused(engine(), false);
  setActive(*this, ObjectiveScreen, "ObjectiveScreen", false);
  // endLevel stops the clock for good, so closing an objective may restart it only while the level
  // is undecided.
  if (Timer* clock = levelClock(*this); clock && !levelOver()) clock->PasueTime = false;
  if (DataHolder::currentlevel == kFollowerReturnsLevel) {
    const LevelTask* task = currentLevel().currentTask();
    // Nothing happens without a current task or when the task names no follower. Otherwise the
    // follower is switched on and also handed to the vehicle manager.
    if (task && task->FollowAI) {
      task->FollowAI->setActive(true);
      if (present(VCarEnterExitManager::instance, *this, "VCarEnterExitManager.instance"))
        VCarEnterExitManager::instance->FollowAiObj = task->FollowAI;
    }
  }
  if (SoundsController* s = sounds(*this)) s->ButtonSound();
}

// The two sequences run side by side: the advance does not wait for the three seconds in
// FadeInAndOut.
void GameManager::NextTask() {
  if (!stillPlaying("NextTask")) return;
  startSequence(FadeInAndOut(), "FadeInAndOut");
  startSequence(StartNextTask(), "StartNextTask");
}

hd::Sequence GameManager::StartNextTask() {
  co_await hd::waitSeconds(0.0);
  // The level may have ended while the advance was on its way (the clock ran out in between).
  if (stillPlaying("NextTask")) currentLevel().NextTask();
}

void GameManager::DoFadeINOut() { startSequence(FadeInAndOut(), "FadeInAndOut"); }

hd::Sequence GameManager::FadeInAndOut() {
  if (present(ScreenFader, *this, "ScreenFader")) ScreenFader->DoFadeOut();
  co_await hd::waitSeconds(3.0);
}

void GameManager::LevelPause() {
  engine().setTimeScale(0.0);
  setAudioPaused(engine(), true);
  setActive(*this, PauseScreen, "PauseScreen", true);
  if (SoundsController* s = sounds(*this)) s->ButtonSound();
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
}

// Sets the scale to 1 instead of restoring a saved value, so pausing twice still needs only one
// resume.
void GameManager::ResumeLevel() {
  engine().setTimeScale(1.0);
  setAudioPaused(engine(), false);
  setActive(*this, PauseScreen, "PauseScreen", false);
  if (SoundsController* s = sounds(*this)) s->SpecialButtonSound();
}

// endLevel is the gate and must come first: a second outcome returns before it touches screens,
// music or ads. The canvases are shown again in case HidevCanvases had hidden them.
void GameManager::LevelFailed() {
  if (!endLevel(Outcome::Failed, "LevelFailed")) return;
  Instance->ShowCanvases();
  setActive(*this, FailScreen, "FailScreen", true);
  engine().log().info("Level Failed !");
  if (SoundsController* s = sounds(*this)) s->PlayMusic(s->LevelFailMusic);
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
  reportAnalytics(&AdsManager::LevelFailAnalytics);
}

void GameManager::LevelCompleted() {
  if (!endLevel(Outcome::Completed, "LevelCompleted")) return;
  Instance->ShowCanvases();
  setActive(*this, CompleteScreen, "CompleteScreen", true);
  // The last argument is the last valid level index, 4 for 5 levels. This call comes before
  // ratingPromptDue so that the prompt is decided on the preferences as completion left them.
  applyLevelCompleted(engine().prefs(), engine().log(), static_cast<int>(Gamelevels.size()) - 1);
  if (ratingPromptDue(engine().prefs())) setActive(*this, RateScreen, "RateScreen", true);
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
  if (SoundsController* s = sounds(*this)) s->PlayMusic(s->LevelCompleteMusic);
  reportAnalytics(&AdsManager::LevelCompleteAnalytics);
}

// Reloads the running scene. DataHolder::currentlevel is static and survives the load, so the new
// manager plays whichever level it names by then, unless isDebug overrides it.
void GameManager::Restartlevel() {
  setActive(*this, LoadingScreen, "LoadingScreen", true);
  startSequence(LoadAsyncScene(engine().scenes().activeSceneName()), "LoadAsyncScene");
  if (SoundsController* s = sounds(*this)) s->ButtonSound();
}

void GameManager::Home() {
  setActive(*this, LoadingScreen, "LoadingScreen", true);
  if (SoundsController* s = sounds(*this)) s->ButtonSound();
  startSequence(LoadAsyncScene("Mainmenu"), "LoadAsyncScene");
  if (SoundsController* s = sounds(*this)) s->ButtonSound();
  reportAnalytics(&AdsManager::BackToHomeAnalytics);
}

// applyNextLevel decides where to go: ReloadGameplay reuses Restartlevel, and any other answer
// leads to the main menu.
void GameManager::NextLevel() {
  if (applyNextLevel(engine().prefs(), static_cast<int>(Gamelevels.size()) - 1) == NextLevelTarget::ReloadGameplay)
    Restartlevel();
  else
    Home();
  if (SoundsController* s = sounds(*this)) s->SpecialButtonSound();
}

// Records the kind of reward before the ad is requested; the level itself is not changed here.
void GameManager::SkipLevelOnRewardedVideo() {
  engine().prefs().setString("RewadedVideoType", "SkipLevelAd");
  if (AdsManager::Instance) AdsManager::Instance->ShowRewardedAd();
}

void GameManager::RateUS() { engine().app().openUrl("market://details?id=" + engine().app().identifier()); }

// The name is taken by value so that the coroutine owns it; a reference to the temporary string
// built in Home could dangle once the sequence suspends.
hd::Sequence GameManager::LoadAsyncScene(std::string SceneName) {
  setActive(*this, PauseScreen, "PauseScreen", false);
  setActive(*this, FailScreen, "FailScreen", false);
  setActive(*this, CompleteScreen, "CompleteScreen", false);
  std::shared_ptr<const hd::AsyncLoad> load = engine().scenes().loadSceneAsync(SceneName);
  // Polls once per frame. The nextFrame wait lets the engine keep running, and the bar redraw,
  // between polls; a load that is already done skips the loop.
  while (!load->isDone()) {
    if (present(loadingBar, *this, "loadingBar")) loadingBar->setValue(load->progress());
    engine().log().info("Loading progress : " + hd::formatFloat(load->progress()));
    co_await hd::nextFrame();
  }
}

// Once over, the level stays over: the clock stands still, so that it cannot fail a completed level
// (or fail it again) behind the end screen, and a late outcome, task advance or objective closed
// cannot bring the other end screen, its music and its ad over the first.
bool GameManager::endLevel(Outcome outcome, const char* operation) {
  if (!stillPlaying(operation)) return false;
  outcome_ = outcome;
  if (Timer* clock = levelClock(*this)) clock->PasueTime = true;
  return true;
}

// Shared gate of Init, NextTask, StartNextTask and endLevel. The operation text only names the
// refused call in the log.
bool GameManager::stillPlaying(const char* operation) {
  if (!levelOver()) return true;
  engine().log().info("GameManager.{} refused: the level is over ({})", operation,
                      outcome_ == Outcome::Failed ? "failed" : "completed");
  return false;
}

// Takes the report as a member pointer so that one handler covers every event: an unset AdsManager
// raises MissingReference, which becomes a log line and lets the caller carry on.
void GameManager::reportAnalytics(void (AdsManager::*report)(int level)) {
  try {
    ((*AdsManager::Instance).*report)(DataHolder::currentlevel);
  } catch (const hd::MissingReference&) {
    engine().log().info("Firebase instance not found!");
  }
}

// Switches on both container and character, because HideAllPlayers switches off both, then copies
// position and rotation but not scale. An unset character ends the call quietly even if the spawn
// point is missing too; a character without a spawn point throws, after both objects were switched
// on. Other players are not hidden here.
void GameManager::placeAt(const hd::ObjectRef& container, const char* containerField, const hd::ObjectRef& character,
                          const char* characterField, const hd::ObjectRef& location, const char* operation) {
  setActive(*this, container, containerField, true);
  setActive(*this, character, characterField, true);
  if (!character) return;
  if (!location) throw hd::MissingReference(fmt::format("{}: the spawn point is not set", operation));
  const hd::Transform& spot = location->transform();
  character->transform().setPosition(spot.position());
  character->transform().setRotation(spot.rotation());
}

// Uses the first HudNavigation found and does nothing without one. If the character has no camera
// among its children, the navigation keeps the camera it had.
void GameManager::followOnHud(const hd::ObjectRef& character) {
  if (!character) return;
  const auto navigations = engine().findComponents<hd::HudNavigation>();
  if (navigations.empty()) return;
  hd::HudNavigation& nav = *navigations.front();
  nav.changePlayerController(character);
  if (hd::Ref<hd::Camera> camera = character->getComponentInChildren<hd::Camera>(true)) nav.changePlayerCamera(camera);
}

void GameManager::ActivateInvectorMomPlayer(hd::ObjectRef Location) {
  placeAt(InvectorStuff, "InvectorStuff", MomController, "MomController", Location, "ActivateInvectorMomPlayer");
  followOnHud(MomController);
}

void GameManager::ActivateInvectorBabySitterPlayer(hd::ObjectRef Location) {
  placeAt(InvectorStuff, "InvectorStuff", BabySitterController, "BabySitterController", Location, "ActivateInvectorBabySitterPlayer");
  followOnHud(BabySitterController);
}

void GameManager::ActivateInvectorDadPlayer(hd::ObjectRef Location) {
  placeAt(InvectorStuff, "InvectorStuff", DadController, "DadController", Location, "ActivateInvectorDadPlayer");
  followOnHud(DadController);
}

void GameManager::ActivateDogPlayer(hd::ObjectRef Location) {
  placeAt(DogStuff, "DogStuff", DogController, "DogController", Location, "ActivateDogPlayer");
  followOnHud(DogController);
}

// Unlike the four character methods above, the vehicle methods do not point the HUD at what they
// place. The logged value can be false even after placeAt, because activeInHierarchy also depends
// on the parents of RCCStuff.
void GameManager::ActivateRCC_CarPlayer(hd::ObjectRef Location) {
  placeAt(RCCStuff, "RCCStuff", RccCar, "RccCar", Location, "ActivateRCC_CarPlayer");
  engine().log().info("Car enabled : " + hd::formatBool(RCCStuff && RCCStuff->activeInHierarchy()));
}

void GameManager::ActivateRCC_Ambulance(hd::ObjectRef Location) {
  placeAt(RCCStuff, "RCCStuff", RccAmbulence, "RccAmbulence", Location, "ActivateRCC_Ambulance");
  engine().log().info("Car enabled : " + hd::formatBool(RCCStuff && RCCStuff->activeInHierarchy()));
}

// Lists containers as well as characters, by pointer so that the references are not copied. A new
// playable object has to be added here, or it stays visible when players are switched.
void GameManager::HideAllPlayers() {
  const std::pair<const hd::ObjectRef*, const char*> players[] = {
      {&InvectorStuff, "InvectorStuff"}, {&MomController, "MomController"},
      {&BabySitterController, "BabySitterController"}, {&DadController, "DadController"},
      {&DogStuff, "DogStuff"}, {&DogController, "DogController"}, {&RCCStuff, "RCCStuff"},
      {&RccCar, "RccCar"}, {&RccAmbulence, "RccAmbulence"}};
  for (const auto& [object, field] : players) setActive(*this, *object, field, false);
}

void GameManager::HidevCanvases() { setCanvases(false); }

void GameManager::ShowCanvases() { setCanvases(true); }

// Each canvas is checked on its own, so one unset field does not keep the others from changing.
void GameManager::setCanvases(bool shown) {
  setCanvas(*this, Canvas1, "Canvas1", shown);
  setCanvas(*this, Canvas2, "Canvas2", shown);
  setCanvas(*this, Canvas3, "Canvas3", shown);
}

}  // namespace game
