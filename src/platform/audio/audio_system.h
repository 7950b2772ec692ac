// The audio's part of step 8: advances the voices of every playing source by unscaled time (unless
// the global audio pause holds them) and tells the audio device what plays. Owns the clip library.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_library.h"
#include "platform/core/engine_system.h"
#include "platform/core/ref.h"

namespace hd {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  /// Plays through `device`; headless runs keep the default silent one.
  explicit AudioSystem(std::unique_ptr<AudioDevice> device = nullptr);

  AudioLibrary& library() { return library_; }
  AudioDevice& device() { return *device_; }
  /// Plays through `device` from the next step 8 on (null: a silent one). The window installs its
  /// sound card's device this way once the engine is set up; the old device is destroyed.
  void setDevice(std::unique_ptr<AudioDevice> device);

  /// The global audio pause: every source holds where it is and keeps its playing flag.
  bool paused() const { return paused_; }
  void setPaused(bool paused) { paused_ = paused; }
  /// A hold apart from the game's pause (a shown ad): sources stand still while either holds.
  bool held() const { return held_; }
  void setHeld(bool held) { held_ = held; }

  void advance() override;
  void componentDestroyed(Component& component) override;

 private:
  friend class AudioSource;
  /// Puts a source that began a voice on the list visited at step 8.
  void track(AudioSource& source);

  AudioLibrary library_;
  std::unique_ptr<AudioDevice> device_;
  bool paused_ = false;
  bool held_ = false;
  uint64_t nextVoiceId_ = 0;
  std::vector<Ref<AudioSource>> sources_;  // sources with voices, in the order they started
  std::vector<AudioVoice> voices_;         // scratch for the device update
};

/// Registers AudioSource, its scene fields and bindable operations, with the type registry
/// (registerPlatformTypes calls it).
void registerAudioTypes();

}  // namespace hd
