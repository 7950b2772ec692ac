/*
 * Drives hd::AudioMixer from both ends: submit hands over the voices that should be sounding, and
 * mix pulls interleaved stereo frames. Each submission is the full list, so a voice left out of it
 * stops, and a voice whose id is known keeps its own cursor. Most tests go through MixerRun and
 * compare output in 16-bit steps, using clips whose samples either equal their frame number or are
 * constant. Voices only point to their clips, so a clip has to outlive the mixing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/sound/audio_mixer.h"

namespace {

constexpr float kUnit = 1.0f / 32768.0f;  // one step of a 16-bit sample, as the mixer scales it

// A clip whose every frame holds its own index (left) and minus it (right), so the output tells which
// frame played; or a constant.
std::unique_ptr<hd::PcmClip> indexClip(int frames) {
  auto clip = std::make_unique<hd::PcmClip>();
  for (int i = 0; i < frames; ++i) {
    // The frame number has to fit a 16-bit sample, so a clip made this way can have at most 32768
    // frames.
    clip->samples.push_back(static_cast<int16_t>(i));
    clip->samples.push_back(static_cast<int16_t>(-i));
  }
  clip->ready = true;
  return clip;
}

std::unique_ptr<hd::PcmClip> constantClip(int frames, int16_t value) {
  auto clip = std::make_unique<hd::PcmClip>();
  clip->samples.assign(static_cast<size_t>(frames) * 2, value);
  clip->ready = true;
  return clip;
}

// Fills the fields by position: id, clip, length in frames, start position, volume, muted, loop.
// The clip is passed by address and is not kept alive by the voice.
hd::MixerVoice voice(uint64_t id, const hd::PcmClip& clip, int64_t position = 0, float volume = 1, bool loop = false) {
  return {id, &clip, clip.frames(), position, volume, false, loop};
}

// By default there is no fade, so gains change at once and samples can be compared exactly. A
// voice may differ from the submitted position by 100 frames before it is moved.
struct MixerRun {
  hd::AudioMixer mixer;
  explicit MixerRun(int fadeFrames = 0, int64_t resyncFrames = 100) : mixer(hd::MixerSettings{fadeFrames, resyncFrames}) {}

  void tell(std::vector<hd::MixerVoice> voices, bool paused = false) { mixer.submit(voices, paused); }
  /// The left channel of `frames` frames, in 16-bit steps.
  std::vector<float> left(size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.mix(out.data(), frames);
    std::vector<float> l(frames);
    for (size_t i = 0; i < frames; ++i) {
      l[i] = out[i * 2] / kUnit;
      // Checks the right channel on every call as well: it must be the negative of the left for an
      // indexClip and equal to it otherwise. Tests that use indexClip therefore have to set
      // clipsMirrored first.
      EXPECT_FLOAT_EQ(out[i * 2 + 1], clipsMirrored ? -out[i * 2] : out[i * 2]) << "frame " << i;
    }
    return l;
  }
  bool clipsMirrored = false;
};

TEST(AudioMixer, SumsVoicesAtTheirVolumes) {
  auto a = constantClip(1000, 1000), b = constantClip(1000, 3000);
  struct Case {
    const char* what;
    std::vector<hd::MixerVoice> voices;
    float expected;
  } cases[] = {
      {"one voice", {voice(1, *a)}, 1000},
      {"two voices sum", {voice(1, *a), voice(2, *b)}, 4000},
      {"volume scales", {voice(1, *a, 0, 0.5f), voice(2, *b, 0, 0.25f)}, 500 + 750},
      {"muted is silent", {{1, a.get(), 1000, 0, 1.0f, true, false}, voice(2, *b)}, 3000},
      {"no voices", {}, 0},
      {"a voice without samples", {{1, nullptr, 1000, 0, 1.0f, false, false}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixerRun run;
    run.tell(c.voices);
    for (float v : run.left(64)) ASSERT_FLOAT_EQ(v, c.expected);
  }
}

// Three voices of 20000 add up to 60000, well past the 16-bit range, and must come out as exactly
// 1 or -1. The buffer is read directly because the limit is set in output units.
TEST(AudioMixer, ClampsTheSumToFullScale) {
  auto loud = constantClip(100, 20000), quiet = constantClip(100, -20000);
  for (int16_t sign : {1, -1}) {
    MixerRun run;
    const hd::PcmClip& clip = sign > 0 ? *loud : *quiet;
    run.tell({voice(1, clip), voice(2, clip), voice(3, clip)});
    std::vector<float> out(20);
    run.mixer.mix(out.data(), 10);
    for (float v : out) EXPECT_EQ(v, static_cast<float>(sign));
  }
}

TEST(AudioMixer, PlaysFromTheGivenPositionAndOnFromItsOwnCursor) {
  auto clip = indexClip(1000);
  MixerRun run;
  run.clipsMirrored = true;
  run.tell({voice(7, *clip, 300)});
  EXPECT_EQ(run.left(3), (std::vector<float>{300, 301, 302}));
  // The cursor is at 303 and the model says 300; 3 frames is within the tolerance of 100, so
  // playing continues from 303.
  run.tell({voice(7, *clip, 300)});  // the model's frame is older than the mixer's block: no jump back
  EXPECT_EQ(run.left(2), (std::vector<float>{303, 304}));
  run.tell({voice(8, *clip, 0)});  // a new id is a restart, and the old one stops
  EXPECT_EQ(run.left(2), (std::vector<float>{0, 1}));
}

// Plays 1000 frames and then submits a different position. A gap of exactly 100 is tolerated and
// 101 is not, in either direction, and beyond the tolerance the voice jumps to the model's
// position.
TEST(AudioMixer, ReSyncsToTheModelOnlyBeyondTheTolerance) {
  auto clip = indexClip(2000);
  struct Case {
    const char* what;
    int64_t modelPosition;  // the mixer's cursor is at 1000
    bool loop;
    float next;
  } cases[] = {
      {"ahead within", 1100, false, 1000},        {"ahead beyond", 1101, false, 1101},
      {"behind within", 900, false, 1000},        {"behind beyond", 899, false, 899},
      {"far off", 10, false, 10},
      {"half a loop away", 0, true, 0},  // 1000 frames either way round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixerRun run(0, 100);
    run.clipsMirrored = true;
    run.tell({voice(1, *clip, 0, 1, c.loop)});
    run.left(1000);
    run.tell({voice(1, *clip, c.modelPosition, 1, c.loop)});
    EXPECT_EQ(run.left(1)[0], c.next);
  }
  // Across a loop's seam the short way round counts: cursor 1990, model 40 is 50 frames apart.
  MixerRun run(0, 100);
  run.clipsMirrored = true;
  run.tell({voice(1, *clip, 1990, 1, true)});
  // Playing one frame moves the cursor to 1991, so position 40 is 9 + 40 = 49 frames ahead across
  // the seam. The plain difference, 1951, would have forced a jump.
  run.left(1);
  run.tell({voice(1, *clip, 40, 1, true)});
  EXPECT_EQ(run.left(1)[0], 1991);
}

// The 500 silent frames must not advance the cursor: the next sample heard is 100, not 600.
TEST(AudioMixer, PauseHoldsEveryVoiceAndResumesAtTheSameSample) {
  auto clip = indexClip(1000);
  MixerRun run;
  run.clipsMirrored = true;
  run.tell({voice(1, *clip, 0)});
  EXPECT_EQ(run.left(100).back(), 99);
  run.tell({voice(1, *clip, 100)}, true);
  for (float v : run.left(500)) ASSERT_EQ(v, 0);
  run.tell({voice(1, *clip, 100)}, false);
  EXPECT_EQ(run.left(2), (std::vector<float>{100, 101}));
}

TEST(AudioMixer, LoopsWrapAndOthersEndSilent) {
  auto clip = indexClip(4);
  MixerRun run;
  run.clipsMirrored = true;
  run.tell({voice(1, *clip, 2, 1, true)});
  EXPECT_EQ(run.left(8), (std::vector<float>{2, 3, 0, 1, 2, 3, 0, 1}));
  // A constant clip, because frame 0 of an indexClip has the value 0 and a wrong wrap to it would
  // look like silence.
  auto constant = constantClip(4, 500);
  MixerRun once;
  once.tell({voice(1, *constant, 2)});
  EXPECT_EQ(once.left(5), (std::vector<float>{500, 500, 0, 0, 0}));
}

TEST(AudioMixer, AClipNotYetMadeIsSilentButKeepsTime) {
  auto clip = indexClip(1000);
  clip->ready = false;
  MixerRun run;
  run.clipsMirrored = true;
  run.tell({voice(1, *clip)});
  for (float v : run.left(50)) ASSERT_EQ(v, 0);
  // The flag is changed without a new submission, so the mixer must look at the clip while mixing.
  // The first sample is 50 because the silent frames were counted.
  clip->ready = true;
  EXPECT_EQ(run.left(1)[0], 50);
}

TEST(AudioMixer, MutedVoicesKeepMoving) {
  auto clip = indexClip(1000);
  MixerRun run;
  run.clipsMirrored = true;
  hd::MixerVoice muted = voice(1, *clip);
  muted.muted = true;
  run.tell({muted});
  for (float v : run.left(40)) ASSERT_EQ(v, 0);
  // Position 40 lies within the tolerance of a cursor stuck at 0, so this submission could not
  // have moved it there. Hearing frame 40 shows that the muted voice advanced by itself.
  run.tell({voice(1, *clip, 40)});
  EXPECT_EQ(run.left(1)[0], 40);
}

// With a fade, nothing jumps: gains move by at most 1/fadeFrames a frame and reach their end in it.
TEST(AudioMixer, StopsPausesAndVolumeChangesFadeOverTheFadeLength) {
  constexpr int kFade = 64;
  auto clip = constantClip(10'000, 10'000);
  struct Case {
    const char* what;
    std::vector<hd::MixerVoice> then;
    bool paused;
    float settlesAt;
  } cases[] = {
      {"a vanished voice fades out", {}, false, 0},
      {"a pause fades out", {voice(1, *clip, kFade)}, true, 0},
      {"a volume change glides", {voice(1, *clip, kFade, 0.5f)}, false, 5000},
      {"muting fades out", {{1, clip.get(), 10'000, kFade, 1.0f, true, false}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MixerRun run(kFade, 100);
    run.tell({voice(1, *clip)});
    // The voice starts at position 0 and so needs no fade in; it is at full level before the
    // change is made.
    ASSERT_EQ(run.left(kFade).back(), 10000);
    run.tell(c.then, c.paused);
    const std::vector<float> out = run.left(3 * kFade);
    float previous = 10000;
    for (size_t i = 0; i < out.size(); ++i) {
      // One step of the fade is 10000 / 64 = 156.25. The bound allows 1 percent and one unit more
      // for rounding, about 158.8, so a sudden cut would exceed it.
      ASSERT_LE(std::abs(out[i] - previous), 10000.0f / kFade * 1.01f + 1) << "frame " << i;
      if (static_cast<int>(i) >= kFade) {
        ASSERT_FLOAT_EQ(out[i], c.settlesAt) << "frame " << i;
      }
      previous = out[i];
    }
    EXPECT_NE(out[0], c.settlesAt) << "not cut at once";
  }
}

// Voice 2 starts at frame 500 and rises over 100 frames, giving 10000 + 100 at first. By frame 150
// both are at full level, and their sum of 20000 is still below clamping.
TEST(AudioMixer, AVoiceJoinedMidClipFadesInAndOneFromTheStartDoesNot) {
  auto clip = constantClip(1000, 10'000);
  MixerRun run(100, 100);
  run.tell({voice(1, *clip, 0), voice(2, *clip, 500)});
  const std::vector<float> out = run.left(200);
  EXPECT_FLOAT_EQ(out[0], 10000 + 100);  // voice 1 whole, voice 2 at 1/100
  EXPECT_FLOAT_EQ(out[150], 20000);
}

// One voice too many makes submit return false, but the voices that fit still play. The expected
// sum stays clear of clamping only while kMaxVoices is at most 327.
TEST(AudioMixer, ASubmissionOfMoreThanItsVoicesKeepsTheFirst) {
  auto clip = constantClip(100, 100);
  std::vector<hd::MixerVoice> many;
  for (uint64_t id = 1; id <= hd::AudioMixer::kMaxVoices + 1; ++id) many.push_back(voice(id, *clip));
  MixerRun run;
  EXPECT_FALSE(run.mixer.submit(many, false));
  EXPECT_FLOAT_EQ(run.left(1)[0], 100.0f * hd::AudioMixer::kMaxVoices);
  // With exactly kMaxVoices the call succeeds, so the limit is inclusive.
  many.pop_back();
  EXPECT_TRUE(run.mixer.submit(many, false));
}

}  // namespace
