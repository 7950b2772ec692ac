#include "render/sound/sdl_audio_device.h"

#include <SDL.h>

#include "platform/audio/audio_clip.h"
#include "platform/text/log.h"
#include "render/sound/alsa_quiet.h"

namespace hd {

SdlAudioDevice::SdlAudioDevice(Log& log, ScoreBook scores, MixerSettings settings)
    : log_(log), clips_(log, std::move(scores)), mixer_(settings) {
  voices_.reserve(AudioMixer::kMaxVoices);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(Log& log, std::string& error, ScoreBook scores,
                                                     MixerSettings settings) {
  silenceAlsaErrors();  // a failure is our one warning line, not ALSA's own dozen
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start SDL's audio: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(log, std::move(scores), settings));
  SDL_AudioSpec want{};
  want.freq = kAudioSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioChannels;
  want.samples = kBlockFrames;
  want.callback = &SdlAudioDevice::callback;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes, so the mixer always makes this format.
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device->device_ == 0) {
    error = std::string("cannot open an audio device: ") + SDL_GetError();
    return nullptr;  // the destructor quits the subsystem again
  }
  if (const char* driver = SDL_GetCurrentAudioDriver()) device->driver_ = driver;
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // After SDL_Quit (the window's end comes before the engine's) SDL has closed the device itself and
  // this finds no device under the id: nothing is closed twice.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::update(const std::vector<AudioVoice>& voices, bool paused) {
  voices_.clear();
  for (const AudioVoice& voice : voices) {
    if (!voice.clip) continue;
    if (voices_.size() == AudioMixer::kMaxVoices) {
      if (!warnedFull_) log_.warning("More than {} voices play at once; the rest are not heard", AudioMixer::kMaxVoices);
      warnedFull_ = true;
      break;
    }
    const float volume = heardVolume(voice.volume, voice.muted, isMusicClip(voice.clip->name), volumes_);
    voices_.push_back({voice.id, clips_.samplesFor(*voice.clip), clipFrames(voice.clip->lengthNs),
                       nsToFrames(voice.positionNs), volume, voice.muted, voice.loop});
  }
  paused_ = paused;
  mixer_.submit(voices_, paused || held_);
}

void SdlAudioDevice::hold(bool held) {
  if (held == held_) return;
  held_ = held;
  mixer_.submit(voices_, paused_ || held_);
}

void SdlAudioDevice::callback(void* self, uint8_t* stream, int bytes) {
  auto* device = static_cast<SdlAudioDevice*>(self);
  const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * kAudioChannels);
  device->mixer_.mix(reinterpret_cast<float*>(stream), frames);
  device->framesMixed_.fetch_add(static_cast<int64_t>(frames), std::memory_order_relaxed);
}

}  // namespace hd
