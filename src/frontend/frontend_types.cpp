/*
 * Gives the type registry the names by which the front end's components, fields and operations are
 * reached, and adds two validation rules for scenes that use them. Each string is paired with a
 * member pointer, and lookups go by the string, so a C++ member can be renamed freely while its
 * string has to stay as it is. The rules report settings that LevelGrid and SoundsController
 * depend on, naming the object and field at fault.
 */
#include "frontend/frontend_types.h"

#include "frontend/level_grid.h"
#include "frontend/mainmenu_handler.h"
#include "frontend/rate_us_script.h"
#include "frontend/settings_screen.h"
#include "frontend/sound_manager.h"
#include "frontend/splash.h"
#include "frontend/splash_intro.h"
#include "frontend/sounds_controller.h"
#include "platform/scene/scene_validator.h"
#include "platform/core/type_registry.h"

namespace game {

void registerFrontendTypes() {
  // Taken by reference, because the entries must land in the shared registry and not in a local
  // copy that ends with this function.
  auto& registry = hd::TypeRegistry::instance();
  // The audio rule at the end of this function asks for MusicPlayer and ButtonSfxPlayer by these
  // same strings, so a change of spelling has to be made in both places.
  registry.add<SoundsController>("SoundsController")
      .field("MusicPlayer", &SoundsController::MusicPlayer)
      .field("ButtonSfxPlayer", &SoundsController::ButtonSfxPlayer)
      .field("MainmenuMusic", &SoundsController::MainmenuMusic)
      .field("GamePlayMusic", &SoundsController::GamePlayMusic)
      .field("LevelCompleteMusic", &SoundsController::LevelCompleteMusic)
      .field("LevelFailMusic", &SoundsController::LevelFailMusic)
      .field("ButtonClickSFX", &SoundsController::ButtonClickSFX)
      .field("SpecialButtonSfx", &SoundsController::SpecialButtonSfx)
      .field("pickupSfx", &SoundsController::pickupSfx)
      .field("musicMute", &SoundsController::musicMute)
      .field("SoundsMute", &SoundsController::SoundsMute)
      .operation("PlayMusic", &SoundsController::PlayMusic)
      .operation("ButtonSound", &SoundsController::ButtonSound)
      .operation("SpecialButtonSound", &SoundsController::SpecialButtonSound)
      .operation("PickupSound", &SoundsController::PickupSound);
  registry.add<SoundManager>("SoundManager")
      .field("GPMusic", &SoundManager::GPMusic)
      .operation("CheckMusic", &SoundManager::CheckMusic);

  registry.add<SettingsScreen>("SettingsScreen")
      .field("rows", &SettingsScreen::rows)
      .field("values", &SettingsScreen::values)
      .field("sliderRows", &SettingsScreen::sliderRows)
      .field("sliders", &SettingsScreen::sliders)
      .field("notice", &SettingsScreen::notice)
      .field("screen", &SettingsScreen::screen)
      .operation("Open", &SettingsScreen::Open)
      .operation("Close", &SettingsScreen::Close)
      .operation("Increase", &SettingsScreen::Increase)
      .operation("Decrease", &SettingsScreen::Decrease);

  // Registered by name alone, with no fields or operations to set or call from a scene.
  registry.add<Splash>("Splash");
  registry.add<SplashIntro>("SplashIntro")
      .field("logo", &SplashIntro::logo)
      .field("title", &SplashIntro::title)
      .field("bar", &SplashIntro::bar)
      .field("popSeconds", &SplashIntro::popSeconds)
      .field("fadeDelay", &SplashIntro::fadeDelay)
      .field("fadeSeconds", &SplashIntro::fadeSeconds)
      .field("fillSeconds", &SplashIntro::fillSeconds);
  // LevelGrid looks up SelectedLevel and WatchVideoPanelPopUp by these exact strings when it binds
  // its buttons, and throws std::logic_error if one is not found. The spelling of the others
  // matters in the same way to a binding that names them, CancleExit included.
  registry.add<MainmenuHandler>("MainmenuHandler")
      .field("MainmenuScreen", &MainmenuHandler::MainmenuScreen)
      .field("LevelsScreen", &MainmenuHandler::LevelsScreen)
      .field("UnlockLevelScreen", &MainmenuHandler::UnlockLevelScreen)
      .field("ExitScreen", &MainmenuHandler::ExitScreen)
      .field("LoadingScreen", &MainmenuHandler::LoadingScreen)
      .field("LevelButtons", &MainmenuHandler::LevelButtons)
      .field("loadingBar", &MainmenuHandler::loadingBar)
      .field("normalBtn", &MainmenuHandler::normalBtn, hd::FieldRole::SpriteName)
      .field("SelectedBtn", &MainmenuHandler::SelectedBtn, hd::FieldRole::SpriteName)
      .field("SoundBtn", &MainmenuHandler::SoundBtn)
      .field("MusicBtn", &MainmenuHandler::MusicBtn)
      .operation("Play", &MainmenuHandler::Play)
      .operation("BackToMain", &MainmenuHandler::BackToMain)
      .operation("SelectedLevel", &MainmenuHandler::SelectedLevel)
      .operation("GotoGameplay", &MainmenuHandler::GotoGameplay)
      .operation("CheckLevelUnlocked", &MainmenuHandler::CheckLevelUnlocked)
      .operation("WatchVideoPanelPopUp", &MainmenuHandler::WatchVideoPanelPopUp)
      .operation("WatchVideoToUnlocklevel", &MainmenuHandler::WatchVideoToUnlocklevel)
      .operation("VideoUnlocklevel", &MainmenuHandler::VideoUnlocklevel)
      .operation("CloseUnlockLevelScreen", &MainmenuHandler::CloseUnlockLevelScreen)
      .operation("SoundFX", &MainmenuHandler::SoundFX)
      .operation("MusicFX", &MainmenuHandler::MusicFX)
      .operation("RateUS", &MainmenuHandler::RateUS)
      .operation("MoreGames", &MainmenuHandler::MoreGames)
      .operation("GoToPrivacy", &MainmenuHandler::GoToPrivacy)
      .operation("Exit", &MainmenuHandler::Exit)
      .operation("CancleExit", &MainmenuHandler::CancleExit)
      .operation("OnExit", &MainmenuHandler::OnExit)
      .operation("ShareGameLink", &MainmenuHandler::ShareGameLink);
  // The first rule below reads handler and container by these strings. The type of handler,
  // MainmenuHandler, is registered just above under the name the grid puts in its bindings.
  registry.add<LevelGrid>("LevelGrid")
      .field("handler", &LevelGrid::handler)
      .field("container", &LevelGrid::container)
      .field("levelScene", &LevelGrid::levelScene)
      .field("columns", &LevelGrid::columns)
      .field("cellSize", &LevelGrid::cellSize)
      .field("spacing", &LevelGrid::spacing)
      .field("lockedSprite", &LevelGrid::lockedSprite, hd::FieldRole::SpriteName)
      .field("labelFontSize", &LevelGrid::labelFontSize)
      .field("labelColor", &LevelGrid::labelColor);
  // The last tapped star is not exposed as a field, so a scene cannot preset it and a fresh panel
  // starts at index 0.
  registry.add<RateUSScript>("RateUSScript")
      .field("stars", &RateUSScript::stars)
      .field("NormalSprite", &RateUSScript::NormalSprite, hd::FieldRole::SpriteName)
      .field("RateUsSprite", &RateUSScript::RateUsSprite, hd::FieldRole::SpriteName)
      .operation("RateUs", &RateUSScript::RateUs)
      .operation("Submit", &RateUSScript::Submit)
      .operation("CancelRateus", &RateUSScript::CancelRateus);

  // Reports at validation what LevelGrid::onCreate would otherwise refuse with an exception: a
  // missing handler, container or level scene name. It also reports level buttons written by hand
  // on the handler the grid fills. One bad grid can give several reports, since a failed check
  // does not end the others.
  hd::ValidationRules::instance().add("the menu's level grid names its handler, container and level scene",
                                      [](hd::CheckedScene& scene) {
    if (scene.isPrefab()) return;  // the scene placing a prefab may set the fields
    for (const hd::CheckedObject& o : scene.objects()) {
      const LevelGrid* grid = o.component<LevelGrid>();
      if (!grid) continue;
      // Asks what the scene wrote for the field, which is null when it wrote nothing; neither
      // handler nor container has a default to fall back on.
      if (o.written(*grid, "handler").is_null())
        scene.report(o, "LevelGrid.handler", "not set: the grid makes the level buttons of that MainmenuHandler");
      if (o.written(*grid, "container").is_null())
        scene.report(o, "LevelGrid.container", "not set: the grid makes its buttons under that object");
      // Read from the component itself because this field has a default, "Gameplay": a scene may
      // leave it out, and just an empty name is reported.
      if (grid->levelScene.empty())
        scene.report(o, "LevelGrid.levelScene", "names no scene: the grid makes one button per level of that scene");
      // The rest needs the text of the reference to find the handler's object. A null handler was
      // reported above and is not a string, so the loop moves on to the next object here.
      const nlohmann::json handlerRef = o.written(*grid, "handler");
      if (!handlerRef.is_string()) continue;
      // Each step may come back empty, and then nothing more is reported for this grid. When
      // LevelButtons was written, the report goes to the handler's object and not the grid's,
      // since that is where the list has to be removed: LevelGrid::onCreate clears it before
      // adding its own.
      if (const hd::CheckedObject* h = scene.referenced(o, *grid, "handler", handlerRef.get<std::string>()))
        if (const MainmenuHandler* handler = h->component<MainmenuHandler>())
          if (!h->written(*handler, "LevelButtons").is_null())
            scene.report(*h, "MainmenuHandler.LevelButtons",
                         "written beside the LevelGrid that makes them: the grid's buttons replace these");
    }
  });
  // Applies to each object with a SoundsController, prefabs included, as there is no early return
  // for them here.
  hd::ValidationRules::instance().add("the audio service is a root with both sources", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects()) {
      const SoundsController* sounds = o.component<SoundsController>();
      if (!sounds) continue;
      // Having a parent is enough to be reported, however shallow the nesting.
      if (o.object().parent())
        scene.report(o, "SoundsController", "the audio service must be on a root object: only roots are kept across scene loads");
      // The label is built per field, for example "SoundsController.MusicPlayer"; the std::string
      // is needed because two C strings cannot be joined with +.
      for (const char* field : {"MusicPlayer", "ButtonSfxPlayer"})
        if (o.written(*sounds, field).is_null())
          scene.report(o, std::string("SoundsController.") + field, "not set: the audio service plays through it");
    }
  });
}

}  // namespace game
