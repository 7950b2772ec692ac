/*
 * Once a frame, advance() walks the sources that have voices, moves them on, drops those that have
 * gone quiet and hands the voices of the rest to the device as one list. A source enters through
 * track() when it starts a voice and leaves when it falls silent or is destroyed. The remaining
 * code describes AudioSource, with a snapshot of its live state, to the type registry.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_silent_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace hd {

// Here and in setDevice a null argument becomes a silent device, so advance() and device() can
// dereference device_ without a check.
AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> device)
    : device_(device ? std::move(device) : std::make_unique<SilentAudioDevice>()) {}

void AudioSystem::setDevice(std::unique_ptr<AudioDevice> device) {
  device_ = device ? std::move(device) : std::make_unique<SilentAudioDevice>();
}

void AudioSystem::track(AudioSource& source) {
  source.listed_ = true;
  sources_.push_back(source.ref<AudioSource>());
}

void AudioSystem::advance() {
  voices_.clear();
  const bool holding = paused_ || held_;
  std::erase_if(sources_, [this, holding](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.get();
    if (!source) return true;
    if (!holding) {
      const FrameTime& time = source->engine().time();
      source->advanceVoices(time.frame, time.unscaledDeltaNs);
    }
    // Tested after advancing, so a source whose last voice ended in this frame is not reported.
    // Clearing listed_ lets its next play() track it again.
    if (!source->isPlaying()) {
      source->listed_ = false;
      return true;
    }
    source->collectVoices(voices_, nextVoiceId_);
    return false;
  });
  device_->update(voices_, holding);
}

void AudioSystem::componentDestroyed(Component& component) {
  if (sources_.empty()) return;
  // The engine passes in destroyed components of every type, so the match is by slot id and needs
  // no cast.
  SlotId id = component.ref().id();
  std::erase_if(sources_, [id](const Ref<AudioSource>& s) { return s.id() == id; });
}

namespace {

// What a source plays now: whether it sounds (the global pause holds it, "paused"), the clip it plays
// and where, and the one-shots started in the frame last run.
nlohmann::json liveAudioSource(const AudioSource& s) {
  const AudioSystem* audio = s.engine().findSystem<AudioSystem>();
  nlohmann::json oneShots = nlohmann::json::array();
  // A voice does not advance in its start frame, so even a very short one-shot is still found here
  // after that frame's step 8, unless the source was stopped.
  for (const AudioSource::OneShot& shot : s.oneShots())
    if (shot.startFrame == s.engine().time().frame) oneShots.push_back(shot.clip->name);
  return {{"playing", s.isPlaying()},
          {"paused", s.isPlaying() && audio && audio->paused()},
          {"clip", s.clipPlaying() && s.clip() ? nlohmann::json(s.clip()->name) : nlohmann::json(nullptr)},
          {"time", s.time()},
          {"oneShotsThisFrame", std::move(oneShots)}};
}

}  // namespace

void registerAudioTypes() {
  TypeRegistry::instance()
      .add<AudioSource>("AudioSource")
      .property<std::string>("clip", [](const AudioSource& s) { return s.clipName(); },
                             [](AudioSource& s, const std::string& v) { s.setClipName(v); })
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .property<float>("volume", [](const AudioSource& s) { return s.volume(); },
                       [](AudioSource& s, const float& v) { s.setVolume(v); })
      .operation("Play", &AudioSource::play)
      .operation("Stop", &AudioSource::stop)
      .live(liveAudioSource);
}

}  // namespace hd
