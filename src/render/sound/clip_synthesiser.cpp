#include "render/sound/clip_synthesiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "render/sound/pcm_clip.h"

namespace hd {
namespace {

constexpr double kRate = kAudioSampleRate;
constexpr double kTwoPi = 2 * std::numbers::pi;

enum class Voice { Bell, Pluck, Bass, Pad, Chime, Click, Shaker };

/// One note of a score, in seconds from the clip's start.
struct Note {
  double start = 0;
  double length = 0;  // how long it is held; its release follows
  int pitch = 60;     // MIDI note number (60 = middle C)
  Voice voice = Voice::Bell;
  float gain = 1.0f;
  float pan = 0.0f;  // -1 left, 0 centre, 1 right
};

struct Score {
  std::vector<Note> notes;
  bool loop = false;
  float peak = 0.3f;  // the clip is scaled so its loudest sample is this
  double echoSeconds = 0;  // a soft ping-pong echo this far behind (0: none)
};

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

// Builds scores bar by bar at a tempo.
class ScoreWriter {
 public:
  explicit ScoreWriter(double beatsPerMinute) : beat_(60.0 / beatsPerMinute) {}

  /// Seconds of `beats`.
  double seconds(double beats) const { return beats * beat_; }

  /// A note at `beat` held `beats` (its sound lasts `hold` of that, so repeated notes stay apart).
  void note(double beat, double beats, int pitch, Voice voice, float gain, float pan = 0, double hold = 0.9) {
    score.notes.push_back({beat * beat_, beats * beat_ * hold, pitch, voice, gain, pan});
  }
  /// A melody of (pitch, beats) pairs from `beat` on, each note after the one before.
  void melody(double beat, std::initializer_list<std::pair<int, double>> notes, Voice voice, float gain, float pan = 0) {
    for (auto [pitch, beats] : notes) {
      note(beat, beats, pitch, voice, gain, pan);
      beat += beats;
    }
  }

  Score score;

 private:
  double beat_;  // seconds
};

// The chord of each bar of a four-bar progression: root of the bass, then three tones for the harmony.
struct Chord {
  int bass;
  int tones[3];
};

// A jingle's accompaniment: each of four chords held from its start (in beats) for its length, the bass
// in the middle and the three tones of the harmony spread from left to right.
void holdChords(ScoreWriter& w, const Chord (&chords)[4], const double (&starts)[4], const double (&lengths)[4],
                float bassGain, float padGain) {
  for (int i = 0; i < 4; ++i) {
    w.note(starts[i], lengths[i], chords[i].bass, Voice::Bass, bassGain, 0, 0.95);
    for (int tone = 0; tone < 3; ++tone)
      w.note(starts[i], lengths[i], chords[i].tones[tone], Voice::Pad, padGain, -0.4f + 0.4f * static_cast<float>(tone), 1.0);
  }
}

// A gentle tune for the menus: F major, 76.8 beats a minute (a four-bar phrase is 12.5 s, five of them
// the clip's 62.5 s), a bell melody over a soft arpeggio and a held bass. The last phrase has no melody,
// a breath before the loop starts again.
Score menuMusic() {
  ScoreWriter w(76.8);
  const Chord chords[4] = {{41, {65, 69, 72}}, {38, {62, 65, 69}}, {46, {58, 62, 65}}, {48, {60, 64, 67}}};
  const int arpeggio[8] = {0, 2, 3, 2, 1, 2, 3, 2};  // into root, third, fifth, octave
  for (int phrase = 0; phrase < 5; ++phrase) {
    const double start = phrase * 16.0;
    for (int bar = 0; bar < 4; ++bar) {
      const Chord& c = chords[bar];
      const double b = start + bar * 4.0;
      w.note(b, 4, c.bass, Voice::Bass, 0.7f, 0, 0.95);
      for (int e = 0; e < 8; ++e) {
        const int pick = arpeggio[e];
        const int pitch = pick == 3 ? c.tones[0] + 12 : c.tones[pick];
        w.note(b + e * 0.5, 0.5, pitch, Voice::Bell, 0.22f, e % 2 ? 0.35f : -0.35f);
      }
      w.note(b, 4, c.tones[0], Voice::Pad, 0.12f, 0.2f, 0.95);
    }
    const float gain = 0.6f, pan = -0.1f;
    if (phrase == 4) continue;
    if (phrase % 2 == 0)
      w.melody(start, {{72, 1}, {77, 1}, {81, 1.5}, {79, 0.5}, {77, 1}, {74, 1}, {77, 2}, {74, 1}, {77, 1},
                       {82, 1.5}, {81, 0.5}, {79, 2}, {76, 1}, {72, 1}},
               Voice::Bell, gain, pan);
    else
      w.melody(start, {{81, 1.5}, {79, 0.5}, {77, 1}, {81, 1}, {86, 2}, {84, 1}, {81, 1}, {82, 1.5}, {81, 0.5},
                       {79, 1}, {77, 1}, {79, 1}, {76, 1}, {77, 2}},
               Voice::Bell, gain, pan);
  }
  w.score.loop = true;
  w.score.peak = 0.3f;
  w.score.echoSeconds = w.seconds(0.75);
  return w.score;
}

// A livelier tune for play: C major, about 121 beats a minute (twelve four-bar phrases of 7.92 s make
// the clip's 95 s), a bouncing octave bass, off-beat chord plucks, a quiet shaker and a plucked melody;
// the first, sixth and last phrases leave the melody out.
Score gameplayMusic() {
  const double beatsPerMinute = 12 * 16 * 60 / 95.0;
  ScoreWriter w(beatsPerMinute);
  const Chord chords[4] = {{48, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {60, 64, 69}}, {41, {60, 65, 69}}};
  const int bassSteps[8] = {0, 12, 0, 12, 7, 12, 0, 12};
  for (int phrase = 0; phrase < 12; ++phrase) {
    const double start = phrase * 16.0;
    for (int bar = 0; bar < 4; ++bar) {
      const Chord& c = chords[bar];
      const double b = start + bar * 4.0;
      for (int e = 0; e < 8; ++e) {
        w.note(b + e * 0.5, 0.5, c.bass + bassSteps[e], Voice::Bass, e % 2 ? 0.45f : 0.6f, 0, 0.8);
        w.note(b + e * 0.5, 0.5, 60, Voice::Shaker, e % 2 ? 0.5f : 0.25f, 0.3f, 0.5);
      }
      for (int offBeat = 0; offBeat < 4; ++offBeat)
        for (int tone = 0; tone < 3; ++tone)
          w.note(b + offBeat + 0.5, 0.5, c.tones[tone], Voice::Pluck, 0.14f, -0.3f + 0.3f * static_cast<float>(tone), 0.5);
    }
    if (phrase == 0 || phrase == 5 || phrase == 11) continue;
    const float gain = 0.5f, pan = 0.1f;
    if (phrase % 2 == 1)
      w.melody(start, {{76, .5}, {79, .5}, {84, 1}, {79, .5}, {76, .5}, {77, .5}, {79, .5},
                       {74, .5}, {79, .5}, {83, 1}, {81, .5}, {79, .5}, {74, 1},
                       {72, .5}, {76, .5}, {81, 1}, {79, .5}, {76, .5}, {72, 1},
                       {77, 1}, {76, .5}, {74, .5}, {72, 1}, {74, 1}},
               Voice::Pluck, gain, pan);
    else
      w.melody(start, {{84, 1.5}, {83, .5}, {81, .5}, {79, .5}, {76, 1},
                       {79, 1.5}, {81, .5}, {83, 1}, {86, 1},
                       {84, 1}, {81, 1}, {76, 1}, {81, 1},
                       {77, .5}, {79, .5}, {81, .5}, {77, .5}, {79, 2}},
               Voice::Pluck, gain, pan);
  }
  w.score.loop = true;
  w.score.peak = 0.3f;
  w.score.echoSeconds = w.seconds(0.75);
  return w.score;
}

// Level complete: a quick rising arpeggio, a IV-V-I cadence and a long bright C with a sparkle on top.
Score levelCompleteMusic() {
  ScoreWriter w(150);
  w.melody(0, {{67, .5}, {72, .5}, {76, .5}, {79, .5}, {84, 1}, {81, .5}, {84, .5}, {86, 1}, {83, 1}}, Voice::Bell, 0.7f);
  w.note(6, 4, 84, Voice::Bell, 0.7f, 0, 1.0);
  w.note(6, 1, 88, Voice::Chime, 0.25f, 0.4f);
  w.note(6.25, 1, 91, Voice::Chime, 0.22f, -0.4f);
  w.note(6.5, 1.5, 96, Voice::Chime, 0.2f, 0.2f);
  const Chord chords[4] = {{48, {60, 64, 67}}, {41, {65, 69, 72}}, {43, {62, 67, 71}}, {48, {64, 67, 72}}};
  const double starts[4] = {0, 3, 4, 6}, lengths[4] = {3, 1, 2, 4};
  holdChords(w, chords, starts, lengths, 0.6f, 0.18f);
  w.score.peak = 0.4f;
  w.score.echoSeconds = w.seconds(0.75);
  return w.score;
}

// Level failed: a slow phrase falling by steps in C minor to a held low C.
Score levelFailMusic() {
  ScoreWriter w(90);
  w.melody(0, {{67, 1}, {65, 1}, {63, 1}, {62, 1}}, Voice::Bell, 0.6f);
  w.note(4, 3.5, 60, Voice::Bell, 0.6f, 0, 1.0);
  const Chord chords[4] = {{48, {60, 63, 67}}, {44, {60, 63, 68}}, {43, {59, 62, 67}}, {36, {55, 60, 63}}};
  const double starts[4] = {0, 2, 3, 4}, lengths[4] = {2, 1, 1, 3.5};
  holdChords(w, chords, starts, lengths, 0.5f, 0.15f);
  w.score.peak = 0.35f;
  w.score.echoSeconds = w.seconds(0.75);
  return w.score;
}

Score buttonClick() {
  Score s;
  s.notes.push_back({0, 0.05, 90, Voice::Click, 1.0f, 0});  // about 1.5 kHz
  s.peak = 0.25f;
  return s;
}

// A brighter two-note chime rising a fifth.
Score specialButton() {
  Score s;
  s.notes.push_back({0, 0.08, 84, Voice::Chime, 0.8f, -0.15f});
  s.notes.push_back({0.06, 0.22, 91, Voice::Chime, 1.0f, 0.15f});
  s.peak = 0.35f;
  return s;
}

// "Bling": a quick grace note up a fourth into a ringing chime, a fifth above it for shimmer.
Score pickup() {
  Score s;
  s.notes.push_back({0, 0.06, 83, Voice::Chime, 0.7f, -0.2f});
  s.notes.push_back({0.06, 0.28, 88, Voice::Chime, 1.0f, 0.1f});
  s.notes.push_back({0.06, 0.2, 95, Voice::Chime, 0.25f, 0.3f});
  s.peak = 0.35f;
  return s;
}

struct KnownClip {
  std::string_view name;
  Score (*score)();
  bool loop;  // what the score says, without writing it
};

constexpr KnownClip kKnownClips[] = {
    {"menu_music", menuMusic, true},
    {"gameplay_music", gameplayMusic, true},
    {"level_complete_music", levelCompleteMusic, false},
    {"level_fail_music", levelFailMusic, false},
    {"button_click", buttonClick, false},
    {"special_button", specialButton, false},
    {"pickup", pickup, false},
};

const KnownClip* findKnown(std::string_view name) {
  for (const KnownClip& clip : kKnownClips)
    if (clip.name == name) return &clip;
  return nullptr;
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

bool synthesiserKnows(std::string_view name) { return findKnown(name) != nullptr; }

std::span<const std::string_view> synthesisedClipNames() {
  static constexpr auto kNames = [] {
    std::array<std::string_view, std::size(kKnownClips)> names{};
    for (size_t i = 0; i < names.size(); ++i) names[i] = kKnownClips[i].name;
    return names;
  }();
  return kNames;
}

bool synthesisedAsLoop(std::string_view name) {
  const KnownClip* known = findKnown(name);
  return known && known->loop;
}

std::vector<int16_t> synthesiseClip(std::string_view name, int64_t frames) {
  frames = std::max<int64_t>(frames, 0);
  const KnownClip* known = findKnown(name);
  if (!known) return toPcm(fallbackTone(frames), kFallbackPeak);
  Score score = known->score();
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
