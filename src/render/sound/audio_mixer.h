// The window's mixer: the game thread hands it the voices of each step 8 (AudioDevice::update) and the
// audio thread pulls blocks of mixed samples from it. It follows the model: a new voice id starts at the
// position it is given; a known id plays on from the mixer's own cursor and is moved to the model's
// position only when the two are more than `resyncFrames` apart; a voice left out of an update fades out;
// while paused everything fades to silence and holds. Volume changes, starts mid-clip, pauses, re-syncs
// and endings all ramp over `fadeFrames`, so none of them clicks. No SDL: tests drive it directly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "render/sound/pcm_clip.h"
#include "render/sound/triple_buffer.h"

namespace hd {

/// One voice as the mixer is told it: the engine's AudioVoice with its clip's samples and positions in
/// frames of kAudioSampleRate.
struct MixerVoice {
  uint64_t id = 0;
  /// Null, or not yet ready: the voice is silent but its cursor still moves.
  const PcmClip* clip = nullptr;
  /// The clip's length in the model, where loops wrap and others end (the samples may be shorter).
  int64_t lengthFrames = 0;
  int64_t positionFrames = 0;
  /// 0-1.
  float volume = 1.0f;
  bool muted = false;
  bool loop = false;
};

struct MixerSettings {
  /// Frames a gain change takes from full to silent: 240 = 5 ms, short enough not to blur a start,
  /// long enough that a cut is not a click.
  int fadeFrames = 240;
  /// How far a known voice's cursor may be from the model's position before it is moved there:
  /// 2400 = 50 ms, more than the jitter of a frame (16.7 ms at 60 Hz) plus an audio block (10.7 ms),
  /// so only a real seek or a hitch moves it.
  int64_t resyncFrames = 2400;
};

class AudioMixer {
 public:
  /// Voices one update can hand over; more are not heard (submit says so).
  static constexpr size_t kMaxVoices = 64;

  explicit AudioMixer(MixerSettings settings = {});

  /// Game thread: the voices that play now and the pause flag; replaces what was handed over before.
  /// False when there were more than kMaxVoices (the first kMaxVoices are kept).
  bool submit(std::span<const MixerVoice> voices, bool paused);

  /// Audio thread: writes `frames` stereo frames (2 × frames floats, left then right) of everything
  /// that sounds, each value clamped to -1..1, and moves the cursors on. Never allocates or waits.
  void mix(float* out, size_t frames);

 private:
  struct VoiceList {
    std::array<MixerVoice, kMaxVoices> voices;
    size_t count = 0;
    bool paused = false;
  };
  // A voice the audio thread plays: its cursor and gain, and whether it is fading out for good.
  struct Playing {
    bool used = false;
    bool leaving = false;  // gone from the model (or moved by a re-sync): fades out, then is freed
    bool seen = false;     // scratch while a new list is matched
    uint64_t id = 0;
    const PcmClip* clip = nullptr;
    int64_t lengthFrames = 0;
    int64_t cursor = 0;
    float gain = 0;
    float target = 0;
    bool loop = false;
  };

  void applyList(const VoiceList& list);
  Playing* start(const MixerVoice& voice);
  void mixVoice(Playing& voice, float* out, size_t frames);

  MixerSettings settings_;
  float gainStep_;  // per frame
  TripleBuffer<VoiceList> lists_;
  std::array<Playing, 2 * kMaxVoices> playing_{};  // room for as many fading out as playing
  bool paused_ = false;
};

}  // namespace hd
