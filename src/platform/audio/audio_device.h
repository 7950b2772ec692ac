// What plays sound: the audio system tells the device, once per frame at step 8, every voice that
// plays and where it is. A mixer (SDL) implements this for a window; SilentAudioDevice for headless.
#pragma once

#include <cstdint>
#include <vector>

namespace hd {

struct AudioClip;

/// One sounding voice: a source's clip, or one of its one-shots.
struct AudioVoice {
  /// Unique per started voice: playing a clip again is a new id, so a mixer knows to restart.
  uint64_t id = 0;
  const AudioClip* clip = nullptr;
  /// Playback position, in nanoseconds from the clip's start.
  int64_t positionNs = 0;
  /// 0-1.
  float volume = 1.0f;
  bool muted = false;
  bool loop = false;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Step 8, after positions advanced: all voices that play now, source by source in the order the
  /// sources began playing, a source's clip before its one-shots. While `paused`, they hold where
  /// they are and are not heard.
  virtual void update(const std::vector<AudioVoice>& voices, bool paused) = 0;
};

}  // namespace hd
