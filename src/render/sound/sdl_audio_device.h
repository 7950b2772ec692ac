// The window's audio device: SDL's default output, 48 kHz stereo float, fed from an AudioMixer by SDL's
// callback on SDL's audio thread. A callback rather than SDL_QueueAudio: the sound card pulls exactly
// what it needs when it needs it, so a slow game frame (a scene loading, a hitch) does not starve it,
// and the game thread only hands over the voice list. Clips are made by the synthesiser from the
// content's scores (SynthesisedClips).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "render/sound/audio_mixer.h"
#include "render/sound/synthesised_clips.h"
#include "render/sound/volume_levels.h"

namespace hd {

class AudioLibrary;
class Log;

class SdlAudioDevice final : public AudioDevice {
 public:
  /// Frames SDL is asked to pull at a time: 512 = 10.7 ms.
  static constexpr int kBlockFrames = 512;

  /// Starts SDL's audio subsystem and opens the default output device, playing; null, with SDL's
  /// reason in `error`, when there is none (no sound card, no sound server). Clips sound as `scores`
  /// writes them. `log` takes warnings.
  static std::unique_ptr<SdlAudioDevice> open(Log& log, std::string& error, ScoreBook scores = {},
                                              MixerSettings settings = {});
  /// Closes the device (its callback has returned for good) and the audio subsystem.
  ~SdlAudioDevice() override;

  void update(const std::vector<AudioVoice>& voices, bool paused) override;

  /// Starts making the sounds of the clips in `library` before they play (the music on a worker).
  void prepare(const AudioLibrary& library) { clips_.prepare(library); }
  /// The player's sliders; the next update is heard at them (the mixer glides there over 5 ms).
  void setVolumes(const VolumeLevels& levels) { volumes_ = levels; }
  const VolumeLevels& volumes() const { return volumes_; }
  /// Holds every voice where it is, silent, until let go (the window lost the focus and the game
  /// stands still: no update comes meanwhile); letting go plays on as the last update said.
  void hold(bool held);
  /// Frames the device has pulled from the mixer so far.
  int64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }
  /// The device's name for its driver, as SDL reports it ("pulseaudio", "alsa", "dummy", ...).
  const std::string& driver() const { return driver_; }

 private:
  SdlAudioDevice(Log& log, ScoreBook scores, MixerSettings settings);
  static void callback(void* self, uint8_t* stream, int bytes);

  Log& log_;
  SynthesisedClips clips_;
  AudioMixer mixer_;
  std::vector<MixerVoice> voices_;  // the last update's voices
  bool paused_ = false;             // the last update's pause
  bool held_ = false;
  VolumeLevels volumes_;
  bool warnedFull_ = false;
  uint32_t device_ = 0;  // SDL_AudioDeviceID; 0 until opened
  std::string driver_;
  std::atomic<int64_t> framesMixed_{0};
};

}  // namespace hd
