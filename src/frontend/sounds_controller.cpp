/*
 * One surviving instance polls the DataHolder switches every frame and keeps its music source
 * running, while callers ask it for one-shot effects. The mute flags set in onFrame are what
 * PlayMusic and playEffect test, so a changed switch takes effect at the next onFrame.
 */
#include "frontend/sounds_controller.h"

#include "core/data_holder.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace game {

hd::Ref<SoundsController> SoundsController::Instance;

void SoundsController::resetStatics() { Instance = {}; }

void SoundsController::onCreate() {
  // A reference to a destroyed controller tests absent, so a later one can take over. A duplicate
  // returns before it touches Instance.
  if (Instance) {
    engine().destroy(objectRef());
    return;
  }
  Instance = ref<SoundsController>();
  engine().keepAcrossLoads(objectRef());
}

void SoundsController::onFrame() {
  // musicMute is still last frame's here: music switched on starts one frame after the switch is read.
  if (!musicMute && !MusicPlayer->isPlaying()) MusicPlayer->play();
  SoundsMute = DataHolder::SoundFx != 0;
  if (DataHolder::MusicFx != 0) {
    musicMute = true;
    if (MusicPlayer->isPlaying()) MusicPlayer->stop();
  } else {
    musicMute = false;
  }
}

void SoundsController::PlayMusic(const std::string& clip) {
  if (musicMute) return;
  // No play call is needed: onFrame finds the source stopped and starts it.
  MusicPlayer->setClipName(clip);
}

void SoundsController::ButtonSound() { playEffect(ButtonClickSFX, "ButtonClickSFX"); }

void SoundsController::SpecialButtonSound() { playEffect(SpecialButtonSfx, "SpecialButtonSfx"); }

void SoundsController::PickupSound() { playEffect(pickupSfx, "pickupSfx"); }

void SoundsController::playEffect(const std::string& clip, const char* field) {
  if (SoundsMute) return;
  ButtonSfxPlayer->playOneShot(findClip(clip, field));
}

const hd::AudioClip* SoundsController::findClip(const std::string& clip, const char* field) {
  if (clip.empty()) return nullptr;
  auto* audio = engine().findSystem<hd::AudioSystem>();
  const hd::AudioClip* found = audio ? audio->library().find(clip) : nullptr;
  // The insert succeeds only the first time a name is seen, so a missing name shared by two fields
  // is reported for the first one used. Without an audio system the lookup also counts as failed.
  if (!found && warnedClips_.insert(clip).second)
    engine().log().warning("SoundsController on '{}': {}: no audio clip named '{}'", object().path(), field, clip);
  return found;
}

}  // namespace game
