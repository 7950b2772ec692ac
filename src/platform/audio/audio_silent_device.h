// The audio device of headless runs: plays nothing and remembers what it was last told, so tests and
// state dumps can read which voices would sound and where.
#pragma once

#include <vector>

#include "platform/audio/audio_device.h"

namespace hd {

class SilentAudioDevice : public AudioDevice {
 public:
  void update(const std::vector<AudioVoice>& voices, bool paused) override;

  /// The voices of the last update.
  const std::vector<AudioVoice>& voices() const { return voices_; }
  /// The pause flag of the last update.
  bool paused() const { return paused_; }

 private:
  std::vector<AudioVoice> voices_;
  bool paused_ = false;
};

}  // namespace hd
