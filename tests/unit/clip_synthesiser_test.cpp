#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/frame_time.h"
#include "render/sound/clip_synthesiser.h"
#include "render/sound/pcm_clip.h"
#include "render/sound/score_book.h"
#include "game_scores.h"

namespace {

struct GameClip {
  std::string name;
  double seconds;
  int64_t frames;  // seconds × 48000, written out so a rounding slip shows
};

// The lengths of content/audio/clips.json.
const GameClip kGameClips[] = {
    {"menu_music", 62.5, 3'000'000},      {"gameplay_music", 95.0, 4'560'000}, {"level_complete_music", 8.0, 384'000},
    {"level_fail_music", 6.5, 312'000},   {"button_click", 0.12, 5'760},      {"special_button", 0.35, 16'800},
    {"pickup", 0.4, 19'200},
};

int peakOf(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

double rmsOf(const std::vector<int16_t>& samples) {
  double sum = 0;
  for (int16_t s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

using audiotest::gameScores;

const hd::Score* scoreOf(const std::string& name) { return gameScores().find(name); }

// The clips are long: made once for the whole suite.
const std::vector<int16_t>& made(const GameClip& clip) {
  static std::map<std::string, std::vector<int16_t>> cache;
  auto it = cache.find(clip.name);
  if (it == cache.end()) it = cache.emplace(clip.name, hd::synthesiseClip(scoreOf(clip.name), clip.frames)).first;
  return it->second;
}

// FNV-1a over the samples' bytes, low byte first.
uint64_t hashOf(const std::vector<int16_t>& samples) {
  uint64_t h = 14695981039346656037ull;
  for (int16_t s : samples)
    for (int shift : {0, 8}) {
      h ^= (static_cast<uint16_t>(s) >> shift) & 0xffu;
      h *= 1099511628211ull;
    }
  return h;
}

TEST(ClipSynthesiser, ClipFramesRoundsNanosecondsToTheSampleRate) {
  EXPECT_EQ(hd::clipFrames(0), 0);
  EXPECT_EQ(hd::clipFrames(120'000'000), 5'760);
  EXPECT_EQ(hd::clipFrames(10'416), 0);   // 0.49997 of a frame
  EXPECT_EQ(hd::clipFrames(10'417), 1);   // 0.50002 of a frame
  EXPECT_EQ(hd::clipFrames(100'000'000'000'000'000), 4'800'000'000'000) << "the longest clip does not overflow";
}

TEST(ClipSynthesiser, EveryClipOfTheGamesContentHasAScoreOfItsOwn) {
  hd::ScoreBook book;
  const std::vector<hd::ScoreFileProblem> problems = book.loadFile(HOMEDAY_SOURCE_DIR "/content/audio/scores.json");
  EXPECT_TRUE(problems.empty()) << problems.front().text("scores.json");
  std::ifstream file(HOMEDAY_SOURCE_DIR "/content/audio/clips.json");
  ASSERT_TRUE(file);
  const nlohmann::json doc = nlohmann::json::parse(file);
  for (const nlohmann::json& entry : doc["clips"]) {
    const std::string name = entry["name"];
    EXPECT_NE(scoreOf(name), nullptr) << name;
    const auto known = std::find_if(std::begin(kGameClips), std::end(kGameClips), [&](const GameClip& c) { return c.name == name; });
    ASSERT_NE(known, std::end(kGameClips)) << name << " is missing from this test's table";
    EXPECT_DOUBLE_EQ(known->seconds, entry["length"].get<double>()) << name;
  }
  EXPECT_EQ(gameScores().clips().size(), std::size(kGameClips));
}

TEST(ClipSynthesiser, EachGameClipIsItsExactLengthAudibleAndUnderThePeak) {
  for (const GameClip& clip : kGameClips) {
    SCOPED_TRACE(clip.name);
    EXPECT_EQ(hd::clipFrames(hd::secondsToNs(clip.seconds)), clip.frames);
    const std::vector<int16_t>& samples = made(clip);
    ASSERT_EQ(samples.size(), static_cast<size_t>(clip.frames) * hd::kAudioChannels);
    EXPECT_GT(rmsOf(samples), 0.01) << "not silent";
    EXPECT_LE(peakOf(samples), static_cast<int>(hd::kSynthPeak * 32767)) << "peak under -6 dBFS";
    EXPECT_GT(peakOf(samples), static_cast<int>(0.2 * 32767)) << "loud enough to hear under the music";
    // Both channels carry sound (each clip is panned, never one-sided).
    double left = 0, right = 0;
    for (size_t i = 0; i < samples.size(); i += 2) {
      left += std::abs(samples[i]);
      right += std::abs(samples[i + 1]);
    }
    EXPECT_GT(std::min(left, right), 0.5 * std::max(left, right));
  }
}

TEST(ClipSynthesiser, TheSameScoreAndLengthGiveTheSameSamples) {
  for (const GameClip& clip : kGameClips) {
    if (clip.seconds > 10) continue;  // the music is covered by its seam test's second make below
    EXPECT_EQ(hd::synthesiseClip(scoreOf(clip.name), clip.frames), made(clip)) << clip.name;
  }
  EXPECT_EQ(hd::synthesiseClip(scoreOf("menu_music"), 3'000'000), made(kGameClips[0]));
}

// The game's tunes sound exactly as they did when their scores were written in C++, before they became
// content/audio/scores.json: a hash of the samples of each clip at its length and at shorter ones. A
// change to a score (or to the synthesiser) that changes the sound changes these on purpose.
TEST(ClipSynthesiser, TheScoreFileMakesExactlyTheSamplesTheGameHasAlwaysPlayed) {
  struct Case {
    const char* name;
    int64_t frames;
    uint64_t hash;
  };
  const Case cases[] = {
      {"menu_music", 3000000, 0x729324975e6be7faull},          {"menu_music", 240000, 0x5646ca497dbf9e2cull},
      {"menu_music", 24000, 0xe3917418a85766f4ull},            {"menu_music", 1, 0x9b2e8982619ae48cull},
      {"gameplay_music", 4560000, 0x27e96931fd822e3cull},      {"gameplay_music", 240000, 0x7d118e7dbd5a62cdull},
      {"gameplay_music", 24000, 0xc79b07c4f1ba1c6aull},        {"gameplay_music", 1, 0x9a3a898260cc2c14ull},
      {"level_complete_music", 384000, 0x3c9cabec1f3d594full}, {"level_complete_music", 240000, 0xef5f272fec3f17a1ull},
      {"level_complete_music", 24000, 0xff328e2345c202d5ull},  {"level_fail_music", 312000, 0x18f11648aa731d0dull},
      {"level_fail_music", 240000, 0x6b433ce811d56a43ull},     {"level_fail_music", 24000, 0xc0bee8a056e1ccc6ull},
      {"button_click", 5760, 0x716060d435dc4649ull},           {"special_button", 16800, 0x00a9e96f1aaa69c2ull},
      {"pickup", 19200, 0xfe6f46d1f5dab22cull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(c.frames) + " frames");
    const auto full = std::find_if(std::begin(kGameClips), std::end(kGameClips),
                                   [&](const GameClip& g) { return g.name == c.name && g.frames == c.frames; });
    EXPECT_EQ(hashOf(full != std::end(kGameClips) ? made(*full) : hd::synthesiseClip(scoreOf(c.name), c.frames)), c.hash);
  }
}

// A click is a corner: the second difference there is far above the sound's own. Across a loop's seam
// (last frames, then first frames) it must be no larger than anywhere in the 100 ms before it.
TEST(ClipSynthesiser, NonLoopingClipsStartAndEndOnSilenceAndLoopsJoinWithoutACorner) {
  for (const GameClip& clip : kGameClips) {
    SCOPED_TRACE(clip.name);
    const std::vector<int16_t>& s = made(clip);
    const size_t n = s.size();
    if (!scoreOf(clip.name)->loop) {
      EXPECT_EQ(s[0], 0);
      EXPECT_EQ(s[1], 0);
      EXPECT_EQ(s[n - 2], 0);
      EXPECT_EQ(s[n - 1], 0);
      continue;
    }
    const int64_t frames = clip.frames;
    for (int channel = 0; channel < 2; ++channel) {
      auto at = [&](int64_t frame) { return static_cast<double>(s[static_cast<size_t>((frame + frames) % frames * 2 + channel)]); };
      auto corner = [&](int64_t frame) { return std::abs(at(frame + 1) - 2 * at(frame) + at(frame - 1)); };
      double before = 0;
      for (int64_t f = -4800; f < -2; ++f) before = std::max(before, corner(f));
      EXPECT_LE(std::max(corner(-1), corner(0)), 2 * before + 2) << "channel " << channel;
    }
  }
  EXPECT_TRUE(scoreOf("menu_music")->loop);
  EXPECT_TRUE(scoreOf("gameplay_music")->loop);
  EXPECT_FALSE(scoreOf("pickup")->loop);
}

// clips.json may give a clip less time than its score: the notes past the end are left out and a loop's
// tails (a note can outlast the whole clip) wrap over its start, all inside the clip.
TEST(ClipSynthesiser, AClipShorterThanItsScoreIsExactlyItsLength) {
  for (const GameClip& clip : kGameClips) {
    for (int64_t frames : {int64_t{240'000}, int64_t{24'000}, int64_t{1}}) {  // 5 s, 0.5 s, one frame
      if (frames >= clip.frames) continue;
      SCOPED_TRACE(clip.name + " in " + std::to_string(frames) + " frames");
      const std::vector<int16_t> samples = hd::synthesiseClip(scoreOf(clip.name), frames);
      ASSERT_EQ(samples.size(), static_cast<size_t>(frames) * hd::kAudioChannels);
      EXPECT_LE(peakOf(samples), static_cast<int>(hd::kSynthPeak * 32767));
      if (frames > 1 && scoreOf(clip.name)->loop) {
        EXPECT_GT(rmsOf(samples), 0.01) << "not silent";
      }
    }
  }
}

TEST(ClipSynthesiser, AClipWithoutAScoreGetsAQuietToneOfItsLength) {
  EXPECT_EQ(scoreOf("door_creak"), nullptr);
  for (int64_t frames : {int64_t{0}, int64_t{1}, int64_t{700}, int64_t{96'000}}) {
    SCOPED_TRACE(frames);
    const std::vector<int16_t> tone = hd::synthesiseClip(nullptr, frames);
    ASSERT_EQ(tone.size(), static_cast<size_t>(frames) * 2);
    if (frames < 2) continue;
    EXPECT_LE(peakOf(tone), static_cast<int>(hd::kFallbackPeak * 32767) + 1);
    EXPECT_GT(peakOf(tone), static_cast<int>(0.5 * hd::kFallbackPeak * 32767)) << "heard, not silent";
    EXPECT_EQ(tone[0], 0);
    EXPECT_EQ(tone[tone.size() - 1], 0);
  }
  EXPECT_TRUE(hd::synthesiseClip(scoreOf("pickup"), 0).empty()) << "a scored clip of no length is empty too";
}

}  // namespace
