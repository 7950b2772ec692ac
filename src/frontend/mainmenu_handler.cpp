/*
 * Runs the main menu: button operations switch screens, record choices in DataHolder or the
 * preferences, and play a click. On start the saved switches and level progress are shown, and
 * after a video unlock the progress is read again. Choosing a level just records it; GotoGameplay
 * then starts a sequence that loads the scene over several frames. The unlock offer spans three
 * calls, which share the level kept in _level.
 */
#include "frontend/mainmenu_handler.h"

#include "core/data_holder.h"
#include "core/progress_rules.h"
#include "frontend/menu_links.h"
#include "frontend/sounds_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/application.h"
#include "platform/text/number_format.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "services/ads_manager.h"

namespace game {
namespace {

void setActive(const hd::ObjectRef& object, bool active) {
  if (object) object->setActive(active);
}

// The first child of a switch is its off mark.
void showOffMark(const hd::ObjectRef& button, int value) {
  // A stored 1 means switched off, so the mark shows at 1 and is hidden at 0.
  if (button && !button->children().empty()) button->children().front()->setActive(value == 1);
}

SoundsController& sounds() { return *SoundsController::Instance; }

}  // namespace

hd::Ref<MainmenuHandler> MainmenuHandler::Instance;

void MainmenuHandler::resetStatics() { Instance = {}; }

void MainmenuHandler::onCreate() { Instance = ref<MainmenuHandler>(); }

void MainmenuHandler::onStart() {
  engine().setTimeScale(1.0);
  engine().app().setSleepTimeout(hd::Application::kNeverSleep);
  if (auto* audio = engine().findSystem<hd::AudioSystem>()) audio->setPaused(false);
  showOffMark(SoundBtn, DataHolder::SoundFx);
  showOffMark(MusicBtn, DataHolder::MusicFx);
  // The counters start from the saved values, so the first press of a switch flips what the player
  // sees.
  soundCount = DataHolder::SoundFx;
  musicCount = DataHolder::MusicFx;
  // Needs LevelButtons to be filled already, which LevelGrid does in its onCreate.
  CheckLevelUnlocked();
  sounds().PlayMusic(sounds().MainmenuMusic);
}

void MainmenuHandler::Play() {
  setActive(MainmenuScreen, false);
  setActive(LevelsScreen, true);
  sounds().SpecialButtonSound();
}

void MainmenuHandler::BackToMain() {
  setActive(LevelsScreen, false);
  setActive(MainmenuScreen, true);
  sounds().ButtonSound();
}

void MainmenuHandler::SelectedLevel(int level) {
  DataHolder::currentlevel = level;
  // All buttons go back to the normal sprite first, so at most one looks chosen whichever was
  // chosen before.
  for (const hd::ObjectRef& button : LevelButtons)
    if (button)
      if (auto image = button->getComponent<hd::Image>()) image->sprite = normalBtn;
  // The test for a negative level comes before the cast to size_t, which would turn -1 into a huge
  // index. A level outside the list is still recorded above, but no button is marked.
  if (level >= 0 && level < static_cast<int>(LevelButtons.size()) && LevelButtons[static_cast<size_t>(level)])
    if (auto image = LevelButtons[static_cast<size_t>(level)]->getComponent<hd::Image>()) image->sprite = SelectedBtn;
  sounds().ButtonSound();
}

void MainmenuHandler::GotoGameplay() {
  setActive(LoadingScreen, true);
  // The load goes on frame by frame as a sequence, so this call returns while the loading screen
  // is up.
  startSequence(LoadGameplay(), "LoadGameplay");
  sounds().SpecialButtonSound();
  AdsManager::Instance->ShowInterstitialAd();  // the menu needs the service before its first frame
}

hd::Sequence MainmenuHandler::LoadGameplay() {
  // The sequence holds the load for as long as it waits, so progress can be read again after each
  // pause.
  std::shared_ptr<const hd::AsyncLoad> load = engine().scenes().loadSceneAsync("Gameplay");
  while (!load->isDone()) {
    if (loadingBar) loadingBar->setValue(load->progress());
    engine().log().info("Loading progress : " + hd::formatFloat(load->progress()));
    // Gives the frame back between readings; without it the loop would spin and the bar would
    // never be drawn moving.
    co_await hd::nextFrame();
  }
}

void MainmenuHandler::CheckLevelUnlocked() {
  for (size_t i = 0; i < LevelButtons.size(); ++i) {
    const hd::ObjectRef& button = LevelButtons[i];
    if (!button) continue;
    const bool open = isLevelOpen(engine().prefs(), static_cast<int>(i));
    // A locked button ignores its own click, which would choose the level; the click of its Locked
    // child offers the video instead.
    if (auto control = button->getComponent<hd::Button>()) control->interactable = open;
    const auto& children = button->children();
    // The child count is tested because a button written by hand may have fewer than the two that
    // LevelGrid makes.
    if (children.size() > 0) children[0]->setActive(open);
    if (children.size() > 1) children[1]->setActive(!open);
  }
}

void MainmenuHandler::WatchVideoPanelPopUp(int levelIndex) {
  // Kept until VideoUnlocklevel, which takes no argument and opens this level.
  _level = levelIndex;
  setActive(UnlockLevelScreen, true);
}

void MainmenuHandler::WatchVideoToUnlocklevel() {
  // Set before the ad is asked for, so the kind of reward is on record by the time the ad runs.
  // The key's spelling is part of the stored data and must match wherever it is read.
  engine().prefs().setString("RewadedVideoType", "UnlockLevel");
  AdsManager::Instance->ShowRewardedAd();
}

void MainmenuHandler::VideoUnlocklevel() {
  // Progress is changed before CheckLevelUnlocked, which reads it back to show the button as open.
  applyLevelUnlockedByVideo(engine().prefs(), _level);
  setActive(UnlockLevelScreen, false);
  CheckLevelUnlocked();
  sounds().SpecialButtonSound();
}

void MainmenuHandler::CloseUnlockLevelScreen() {
  setActive(UnlockLevelScreen, false);
  sounds().ButtonSound();
}

void MainmenuHandler::SoundFX() {
  // Flips between 0 and 1; a value other than 0 becomes 0, which is on.
  soundCount = soundCount == 0 ? 1 : 0;
  showOffMark(SoundBtn, soundCount);
  DataHolder::SoundFx = soundCount;
  sounds().SpecialButtonSound();
}

void MainmenuHandler::MusicFX() {
  musicCount = musicCount == 0 ? 1 : 0;
  showOffMark(MusicBtn, musicCount);
  engine().log().info("Music count :{}", musicCount);
  DataHolder::MusicFx = musicCount;
}

void MainmenuHandler::RateUS() {
  sounds().ButtonSound();
  engine().app().openUrl(storePageLink(engine().app().config()));
}

void MainmenuHandler::MoreGames() {
  sounds().ButtonSound();
  const std::string link = moreGamesLink(engine().app().config());
  if (link.empty())
    engine().log().warning("MainmenuHandler.MoreGames: the settings name no storeAccount; nothing is opened");
  else
    engine().app().openUrl(link);
}

void MainmenuHandler::GoToPrivacy() {
  sounds().ButtonSound();
  const std::string link = privacyLink(engine().app().config());
  if (link.empty())
    engine().log().warning("MainmenuHandler.GoToPrivacy: the settings name no webHost; nothing is opened");
  else
    engine().app().openUrl(link);
}

void MainmenuHandler::Exit() {
  setActive(ExitScreen, true);
  sounds().ButtonSound();
}

void MainmenuHandler::CancleExit() {
  setActive(ExitScreen, false);
  sounds().ButtonSound();
}

void MainmenuHandler::OnExit() { engine().app().quit(); }

void MainmenuHandler::ShareGameLink() {}

}  // namespace game
