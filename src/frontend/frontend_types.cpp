#include "frontend/frontend_types.h"

#include "frontend/sound_manager.h"
#include "frontend/sounds_controller.h"
#include "platform/type_registry.h"

namespace game {

void registerFrontendTypes() {
  auto& registry = hd::TypeRegistry::instance();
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
}

}  // namespace game
