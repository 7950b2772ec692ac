#include "render/sound/pcm_clip.h"

namespace hd {

int64_t clipFrames(int64_t lengthNs) {
  // Whole seconds and the rest apart, so the longest clip a library takes (1e8 s) does not overflow.
  constexpr int64_t kNsPerSecond = 1'000'000'000;
  const int64_t seconds = lengthNs / kNsPerSecond, rest = lengthNs % kNsPerSecond;
  return seconds * kAudioSampleRate + (rest * kAudioSampleRate + kNsPerSecond / 2) / kNsPerSecond;
}

}  // namespace hd
