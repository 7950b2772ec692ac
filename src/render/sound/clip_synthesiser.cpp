#include "render/sound/clip_synthesiser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "render/sound/pcm_clip.h"

namespace hd {
namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

double pitchHz(int pitch) { return 440.0 * std::pow(2.0, (pitch - 69) / 12.0); }

// Raised-cosine ramp from 0 (x = 0) to 1 (x = 1): no corner at either end, so no click.
double smoothRamp(double x) { return x <= 0 ? 0 : x >= 1 ? 1 : 0.5 - 0.5 * std::cos(std::numbers::pi * x); }

struct VoiceShape {
  double attack;   // seconds
  double decay;    // time constant of the exponential fall, seconds
  double release;  // seconds after the note is let go, down to exact silence
};

VoiceShape shapeOf(Voice voice) {
  switch (voice) {
    case Voice::Bell: return {0.006, 1.2, 0.08};
    case Voice::Pluck: return {0.003, 0.35, 0.05};
    case Voice::Bass: return {0.008, 1.5, 0.06};
    case Voice::Pad: return {0.25, 6.0, 0.5};
    case Voice::Chime: return {0.002, 0.25, 0.05};
    case Voice::Click: return {0.0005, 0.012, 0.005};
    case Voice::Shaker: return {0.002, 0.025, 0.01};
  }
  return {0.01, 1.0, 0.05};
}

// A sine oscillator kept between -pi and pi, where std::sin is fast and exact.
class Oscillator {
 public:
  explicit Oscillator(double hz) : step_(kTwoPi * hz / kRate) {}
  double next() {
    const double s = std::sin(phase_);
    phase_ += step_;
    if (phase_ > std::numbers::pi) phase_ -= kTwoPi;
    return s;
  }

 private:
  double phase_ = 0;
  double step_;
};

// An exponential fall from 1 with time constant `seconds`, a multiplication a frame.
class Fall {
 public:
  explicit Fall(double seconds) : factor_(std::exp(-1.0 / (seconds * kRate))) {}
  double next() {
    const double v = value_;
    value_ *= factor_;
    return v;
  }

 private:
  double value_ = 1;
  double factor_;
};

// One note of one voice, mono, its held length plus its release; starts and ends at zero.
std::vector<float> renderVoice(Voice voice, int pitch, int64_t heldFrames) {
  const VoiceShape shape = shapeOf(voice);
  const int64_t attackFrames = std::max<int64_t>(1, std::llround(shape.attack * kRate));
  const int64_t releaseFrames = std::max<int64_t>(1, std::llround(shape.release * kRate));
  const int64_t total = heldFrames + releaseFrames;
  std::vector<float> out(static_cast<size_t>(total));
  const double f = pitchHz(pitch);
  // The carrier's phase, modulators as oscillators of their own (FM adds the modulator to the phase).
  double carrier = 0;
  const double carrierStep = kTwoPi * f / kRate;
  Oscillator m1(f), m2(2 * f), m3(3.5 * f), low(0.5 * f), detuned(1.004 * f), octave(1.996 * f);
  Oscillator h2(2 * f), h3(3 * f);
  Fall loudness(shape.decay), bright(voice == Voice::Bell ? 0.4 : voice == Voice::Pluck ? 0.12 : 0.08), tick(0.006);
  uint32_t noise = 0x9e3779b9u ^ static_cast<uint32_t>(pitch);
  float previousNoise = 0;
  for (int64_t i = 0; i < total; ++i) {
    double s = 0;
    switch (voice) {
      case Voice::Bell:  // FM at 1:1, its brightness fading faster than its loudness
        s = std::sin(carrier + (0.2 + 1.0 * bright.next()) * m1.next());
        break;
      case Voice::Pluck:
        s = std::sin(carrier + 1.8 * bright.next() * m2.next());
        break;
      case Voice::Bass:
        s = (std::sin(carrier) + 0.25 * h2.next() + 0.1 * h3.next()) / 1.35;
        break;
      case Voice::Pad:
        s = (std::sin(carrier) + detuned.next() + 0.4 * octave.next()) / 2.4;
        break;
      case Voice::Chime:  // inharmonic FM: a glassy ring
        s = std::sin(carrier + 0.6 * bright.next() * m3.next());
        break;
      case Voice::Click:  // a soft tick: the note's pitch and an octave under it, gone in a few ms
        s = std::sin(carrier) * tick.next() + 0.6 * low.next();
        break;
      case Voice::Shaker: {  // white noise through a first difference: a quiet high hiss
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
        s = 0.5 * (white - previousNoise);
        previousNoise = white;
        break;
      }
    }
    carrier += carrierStep;
    if (carrier > std::numbers::pi) carrier -= kTwoPi;
    double env = loudness.next();
    if (i < attackFrames) env *= smoothRamp(static_cast<double>(i) / static_cast<double>(attackFrames));
    if (i >= heldFrames) env *= 1.0 - smoothRamp(static_cast<double>(i - heldFrames + 1) / static_cast<double>(releaseFrames));
    out[static_cast<size_t>(i)] = static_cast<float>(s * env);
  }
  return out;
}

// Renders a score into `frames` stereo frames; notes starting at or past the end are left out, so a clip
// shorter than its score plays the score's opening. Notes of the same voice, pitch and length sound the
// same, so each is made once and added wherever it plays: the music's thousands of notes cost a few dozen.
std::vector<float> renderScore(const Score& score, int64_t frames) {
  std::vector<float> mix(static_cast<size_t>(frames) * kAudioChannels, 0.0f);
  if (frames == 0) return mix;
  std::map<std::tuple<Voice, int, int64_t>, std::vector<float>> made;
  for (const Note& note : score.notes) {
    const int64_t held = std::max<int64_t>(1, std::llround(note.length * kRate));
    auto key = std::make_tuple(note.voice, note.pitch, held);
    auto it = made.find(key);
    if (it == made.end()) it = made.emplace(key, renderVoice(note.voice, note.pitch, held)).first;
    const std::vector<float>& wave = it->second;
    const double angle = (std::clamp(note.pan, -1.0f, 1.0f) + 1.0) * std::numbers::pi / 4;  // equal power
    const float left = note.gain * static_cast<float>(std::cos(angle));
    const float right = note.gain * static_cast<float>(std::sin(angle));
    int64_t at = std::llround(note.start * kRate);
    if (at >= frames) continue;  // a clip shorter than its score plays the score's opening only
    for (size_t i = 0; i < wave.size(); ++i, ++at) {
      if (at >= frames) {
        if (!score.loop) break;
        at %= frames;  // a looping clip's tail sounds over its start, as it will when it wraps
      }
      mix[static_cast<size_t>(at) * 2] += wave[i] * left;
      mix[static_cast<size_t>(at) * 2 + 1] += wave[i] * right;
    }
  }
  return mix;
}

// A soft echo bouncing between the channels: each repeat 0.3 of the one before, darkened by a one-pole
// low-pass, mixed in at 0.2. A loop's echo starts from its own last seconds, so the seam stays smooth.
void addEcho(std::vector<float>& mix, int64_t frames, bool loop, double seconds) {
  constexpr float kFeedback = 0.3f, kWet = 0.2f, kDarken = 0.35f;  // kDarken: the low-pass's coefficient
  const int64_t delay = std::llround(seconds * kRate);
  if (delay <= 0 || frames == 0) return;
  std::vector<float> ring(static_cast<size_t>(delay) * 2, 0.0f);  // what comes out `delay` frames later
  float toneL = 0, toneR = 0;
  size_t head = 0;
  auto step = [&](int64_t frame, bool write) {
    float* x = &mix[static_cast<size_t>(frame) * 2];
    const float echoL = ring[head * 2 + 1], echoR = ring[head * 2];  // swapped: the ping-pong
    toneL += kDarken * (x[0] + kFeedback * echoL - toneL);
    toneR += kDarken * (x[1] + kFeedback * echoR - toneR);
    ring[head * 2] = toneL;
    ring[head * 2 + 1] = toneR;
    head = (head + 1) % static_cast<size_t>(delay);
    if (write) {
      x[0] += kWet * echoL;
      x[1] += kWet * echoR;
    }
  };
  // Ten repeats fade to 0.3^10 (6e-6): what came before that much of the loop's end no longer sounds.
  if (loop)
    for (int64_t f = std::max<int64_t>(0, frames - 10 * delay); f < frames; ++f) step(f, false);
  for (int64_t f = 0; f < frames; ++f) step(f, true);
}

// The generic tone: a soft A (440 Hz) with 20 ms ramps at both ends, silent at the seam if it loops.
std::vector<float> fallbackTone(int64_t frames) {
  std::vector<float> mix(static_cast<size_t>(frames) * kAudioChannels);
  const double ramp = std::min(0.02 * kRate, static_cast<double>(frames) / 2);
  const double w = kTwoPi * 440.0 / kRate;
  for (int64_t i = 0; i < frames; ++i) {
    const double edge = std::min(static_cast<double>(i), static_cast<double>(frames - 1 - i));
    const float s = static_cast<float>(std::sin(w * static_cast<double>(i % kAudioSampleRate)) * smoothRamp(edge / ramp));
    mix[static_cast<size_t>(i) * 2] = mix[static_cast<size_t>(i) * 2 + 1] = s;
  }
  return mix;
}

std::vector<int16_t> toPcm(const std::vector<float>& mix, float peak) {
  float loudest = 0;
  for (float s : mix) loudest = std::max(loudest, std::abs(s));
  const float scale = loudest > 0 ? peak / loudest * 32767.0f : 0.0f;
  std::vector<int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i) {
    const float v = mix[i] * scale;
    out[i] = static_cast<int16_t>(v >= 0 ? v + 0.5f : v - 0.5f);  // rounded; |v| <= 32767 by the scale
  }
  return out;
}

}  // namespace

std::vector<int16_t> synthesiseClip(const Score* tune, int64_t frames) {
  frames = std::max<int64_t>(frames, 0);
  if (!tune) return toPcm(fallbackTone(frames), kFallbackPeak);
  const Score& score = *tune;
  std::vector<float> mix = renderScore(score, frames);
  addEcho(mix, frames, score.loop, score.echoSeconds);
  if (!score.loop) {  // whatever still rings at the end is faded out over the last 5 ms
    const int64_t fade = std::min<int64_t>(frames, std::llround(0.005 * kRate));
    for (int64_t i = 0; i < fade; ++i) {
      const float g = static_cast<float>(smoothRamp(static_cast<double>(i) / static_cast<double>(fade)));
      const size_t at = static_cast<size_t>(frames - 1 - i) * 2;
      mix[at] *= g;
      mix[at + 1] *= g;
    }
  }
  return toPcm(mix, score.peak);
}

}  // namespace hd
