#include "frontend/frontend_types.h"

#include "frontend/sound_manager.h"
#include "frontend/sounds_controller.h"
#include "platform/scene/scene_validator.h"
#include "platform/core/type_registry.h"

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

  hd::ValidationRules::instance().add("the audio service is a root with both sources", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects()) {
      const SoundsController* sounds = o.component<SoundsController>();
      if (!sounds) continue;
      if (o.object().parent())
        scene.report(o, "SoundsController", "the audio service must be on a root object: only roots are kept across scene loads");
      for (const char* field : {"MusicPlayer", "ButtonSfxPlayer"})
        if (o.written(*sounds, field).is_null())
          scene.report(o, std::string("SoundsController.") + field, "not set: the audio service plays through it");
    }
  });
}

}  // namespace game
