// The main menu's handler: the main screen and the level screen, which level buttons are open, the
// chosen level, opening a locked level with a rewarded video, the sound and music switches, the store,
// more-games and privacy links, the exit confirmation, and the load of the gameplay scene behind the
// menu's loading bar. Most operations are handlers of the menu's buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_slider.h"

namespace game {

class MainmenuHandler : public hd::Component {
 public:
  /// The menu's handler, set on creation and never cleared (tests absent once the menu is unloaded).
  static hd::Ref<MainmenuHandler> Instance;
  static void resetStatics();

  hd::ObjectRef MainmenuScreen;     // the main screen
  hd::ObjectRef LevelsScreen;       // the level-selection screen
  hd::ObjectRef UnlockLevelScreen;  // offers a video to open a locked level
  hd::ObjectRef ExitScreen;         // asks before quitting
  hd::ObjectRef LoadingScreen;
  /// One per level, index = level index. Each has a Button and an Image, and two children: the first
  /// shown while the level is open, the second (the locked look) while it is locked.
  std::vector<hd::ObjectRef> LevelButtons;
  hd::Ref<hd::Slider> loadingBar;
  /// Sprites (names in the UI's sprite library) of a level button not chosen and of the chosen one.
  std::string normalBtn;
  std::string SelectedBtn;
  /// The switches; the first child of each is its off mark, shown while that switch is off.
  hd::ObjectRef SoundBtn;
  hd::ObjectRef MusicBtn;

  void onCreate() override;
  /// Time scale 1, the screen kept awake, the audio pause cleared, the switches' marks from DataHolder,
  /// the level buttons refreshed, the menu music.
  void onStart() override;

  void Play();
  void BackToMain();
  /// Records `level` as the one to play and marks its button chosen.
  void SelectedLevel(int level);
  /// Shows the loading screen and loads the gameplay scene behind the loading bar.
  void GotoGameplay();
  /// Makes each level button open or locked from the stored progress.
  void CheckLevelUnlocked();
  /// Opens the unlock offer for level `levelIndex`.
  void WatchVideoPanelPopUp(int levelIndex);
  /// Asks for the rewarded video that opens the level of the unlock offer.
  void WatchVideoToUnlocklevel();
  /// The rewarded video was watched to the end: opens the level of the unlock offer.
  void VideoUnlocklevel();
  /// Closes the unlock offer without a video.
  void CloseUnlockLevelScreen();
  void SoundFX();
  void MusicFX();
  void RateUS();
  void MoreGames();
  void GoToPrivacy();
  void Exit();
  void CancleExit();
  void OnExit();
  void ShareGameLink();

 private:
  hd::Sequence LoadGameplay();

  int _level = 0;
  int soundCount = 0;
  int musicCount = 0;
};

}  // namespace game
