/*
 * Applies the stored music preference once, at start; the default of 0 makes an absent preference
 * count as music on.
 */
#include "frontend/sound_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace game {

void SoundManager::onStart() { CheckMusic(); }

void SoundManager::CheckMusic() {
  // GPMusic must be assigned and carry an AudioSource, as neither is tested here.
  hd::SceneObject& music = *GPMusic;
  if (engine().prefs().getInt("SoundValue", 0) == 1) {
    music.setActive(false);
    music.getComponent<hd::AudioSource>()->stop();
  } else {
    music.setActive(true);
    music.getComponent<hd::AudioSource>()->play();
  }
}

}  // namespace game
