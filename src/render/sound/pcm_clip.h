// The samples of one clip as the window's mixer plays them: 48 kHz, two channels interleaved (left,
// right), signed 16-bit. 16 bits halve the memory of floats (the two music clips are 30 MB instead of
// 60) and, with clips peaking at half of full scale, still leave about 90 dB above the rounding noise.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace hd {

/// The mixer's sample rate, in frames (one sample per channel) a second.
constexpr int kAudioSampleRate = 48000;
/// Channels of every clip and of the device's output: left and right.
constexpr int kAudioChannels = 2;

/// Frames of a clip `lengthNs` long at kAudioSampleRate: round(lengthNs × 48000 / 1e9).
int64_t clipFrames(int64_t lengthNs);
/// The frame nearest to `positionNs`.
inline int64_t nsToFrames(int64_t positionNs) { return clipFrames(positionNs); }

struct PcmClip {
  /// 2 × frames values: left, right, left, right, ...
  std::vector<int16_t> samples;
  /// False until `samples` is filled (long clips are made on a worker thread); the mixer reads an
  /// unready clip as silence, its position still moving.
  std::atomic<bool> ready{false};

  int64_t frames() const { return static_cast<int64_t>(samples.size()) / kAudioChannels; }
};

}  // namespace hd
