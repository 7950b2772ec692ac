/*
 * Mixes a list of wanted voices into stereo float samples, following the list by fading instead of
 * jumping. submit publishes a complete list through lists_; mix takes the newest one, lets
 * applyList match it by id against playing_, and adds up the voices. A voice that drops out or
 * moves too far is marked as leaving and keeps its slot until mixVoice has faded it to 0. Between
 * lists the voices run on from their own cursors.
 */
#include "render/sound/audio_mixer.h"

#include <algorithm>
#include <cstdlib>

namespace hd {
namespace {

// Frames between a cursor and a position; a loop's shorter way round counts.
int64_t distance(int64_t a, int64_t b, int64_t length, bool loop) {
  // In a loop of 1000 frames, 990 and 10 lie 20 apart, not 980.
  const int64_t d = std::abs(a - b);
  return loop && length > 0 ? std::min(d, length - d) : d;
}

int64_t clampPosition(int64_t position, int64_t length) { return std::clamp<int64_t>(position, 0, std::max<int64_t>(length, 0)); }

}  // namespace

// Fading over 480 frames moves the gain by 1/480 a frame. Without fading the step is 2, more than
// the whole range from 0 to 1, so any change is done in one frame.
AudioMixer::AudioMixer(MixerSettings settings)
    : settings_(settings), gainStep_(settings.fadeFrames > 0 ? 1.0f / static_cast<float>(settings.fadeFrames) : 2.0f) {}

// Voices past kMaxVoices are dropped from the end, and false says so; the rest are published all
// the same.
bool AudioMixer::submit(std::span<const MixerVoice> voices, bool paused) {
  VoiceList& list = lists_.back();
  list.count = std::min(voices.size(), kMaxVoices);
  std::copy_n(voices.begin(), list.count, list.voices.begin());
  list.paused = paused;
  lists_.publish();
  return voices.size() <= kMaxVoices;
}

// Returns null when every slot is taken and none is leaving. The voice then stays unknown to
// applyList, which tries again with the next list that names it.
AudioMixer::Playing* AudioMixer::start(const MixerVoice& voice) {
  Playing* slot = nullptr;
  for (Playing& p : playing_)
    if (!p.used) {
      slot = &p;
      break;
    }
  if (!slot)  // every slot busy: cut short a voice that is fading out anyway
    for (Playing& p : playing_)
      if (p.leaving) {
        slot = &p;
        break;
      }
  if (!slot) return nullptr;
  *slot = Playing{};
  slot->used = true;
  slot->seen = true;
  slot->id = voice.id;
  slot->clip = voice.clip;
  slot->lengthFrames = std::max<int64_t>(voice.lengthFrames, 0);
  slot->cursor = clampPosition(voice.positionFrames, slot->lengthFrames);
  slot->loop = voice.loop;
  slot->target = voice.muted ? 0.0f : std::clamp(voice.volume, 0.0f, 1.0f);
  // A clip started at its beginning starts on its own silence; one joined mid-way fades in.
  slot->gain = slot->cursor == 0 && !paused_ ? slot->target : 0.0f;
  return slot;
}

void AudioMixer::applyList(const VoiceList& list) {
  // Set before any voice starts, because start reads it to choose the first gain.
  paused_ = list.paused;
  for (Playing& p : playing_) p.seen = false;
  for (size_t i = 0; i < list.count; ++i) {
    const MixerVoice& voice = list.voices[i];
    Playing* known = nullptr;
    for (Playing& p : playing_)
      if (p.used && !p.leaving && p.id == voice.id) {
        known = &p;
        break;
      }
    if (!known) {
      start(voice);
      continue;
    }
    known->seen = true;
    known->clip = voice.clip;
    known->loop = voice.loop;
    known->lengthFrames = std::max<int64_t>(voice.lengthFrames, 0);
    known->target = voice.muted ? 0.0f : std::clamp(voice.volume, 0.0f, 1.0f);
    const int64_t position = clampPosition(voice.positionFrames, known->lengthFrames);
    // Small drift is left alone, since each correction costs a cross-fade.
    if (distance(known->cursor, position, known->lengthFrames, known->loop) <= settings_.resyncFrames) continue;
    if (known->gain == 0) {  // silent anyway: just move
      known->cursor = position;
      continue;
    }
    // Cross-fade: the old cursor fades out as a leaving voice, the voice fades in where the model is.
    known->leaving = true;
    known->target = 0;
    // The old voice is already marked as leaving, so start can take over its slot when no other is
    // free.
    MixerVoice moved = voice;
    moved.positionFrames = position;
    // start gives full gain at position 0, which would spoil the cross-fade when a clip jumps back
    // to its beginning.
    if (Playing* again = start(moved); again && settings_.fadeFrames > 0) again->gain = 0;
  }
  for (Playing& p : playing_)
    if (p.used && !p.seen && !p.leaving) {
      p.leaving = true;
      p.target = 0;
    }
}

void AudioMixer::mixVoice(Playing& voice, float* out, size_t frames) {
  const PcmClip* clip = voice.clip;
  // The samples are touched only once `ready` is seen set. Until then the voice keeps time in
  // silence, so it comes in at the right place.
  const bool ready = clip && clip->ready.load(std::memory_order_acquire);
  const int16_t* samples = ready ? clip->samples.data() : nullptr;
  const int64_t sampleFrames = ready ? clip->frames() : 0;
  // Pausing fades towards 0 but leaves voice.target as it is, so resuming fades back to the same
  // volume.
  const float target = paused_ && !voice.leaving ? 0.0f : voice.target;
  constexpr float kScale = 1.0f / 32768.0f;
  for (size_t i = 0; i < frames; ++i) {
    // The limit makes the gain land exactly on its target: 0.9 with a step of 0.25 stops at 1.0,
    // not 1.15. The comparisons with 0 below rely on that.
    if (voice.gain != target)
      voice.gain = voice.gain < target ? std::min(target, voice.gain + gainStep_) : std::max(target, voice.gain - gainStep_);
    if (voice.gain == 0 && target == 0) {
      if (voice.leaving) voice.used = false;  // faded out: freed
      if (voice.leaving || paused_) return;   // paused: holds where it is (a muted voice moves on)
    }
    if (voice.cursor < sampleFrames) {
      const int16_t* frame = samples + voice.cursor * kAudioChannels;
      const float g = voice.gain * kScale;
      out[i * 2] += static_cast<float>(frame[0]) * g;
      out[i * 2 + 1] += static_cast<float>(frame[1]) * g;
    }
    // The cursor follows the voice's length, not the clip's, so samples that end sooner leave
    // silence. A loop of 3 frames runs 0, 1, 2, 0.
    if (voice.cursor < voice.lengthFrames) ++voice.cursor;
    if (voice.cursor >= voice.lengthFrames && voice.loop) voice.cursor = 0;  // a non-loop holds at its end
  }
}

void AudioMixer::mix(float* out, size_t frames) {
  if (lists_.take()) applyList(lists_.front());
  // Cleared first because mixVoice adds to what is there.
  std::fill_n(out, frames * kAudioChannels, 0.0f);
  for (Playing& voice : playing_)
    if (voice.used) mixVoice(voice, out, frames);
  // Limited after the sum, not per voice: two voices at 0.8 make 1.6 and come out as 1.0.
  for (size_t i = 0; i < frames * kAudioChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace hd
