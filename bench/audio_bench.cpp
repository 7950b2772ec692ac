// The window's sound: what each clip costs the synthesiser to make (all are made on the clip bank's
// worker thread at start-up, the interface sounds first), and what the mixer costs the audio thread per
// 10 ms block (480 frames at 48 kHz) with N voices, a new voice list handed over before each block.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench_summary.h"
#include "platform/audio/audio_library.h"
#include "platform/text/log.h"
#include "render/sound/audio_mixer.h"
#include "render/sound/clip_synthesiser.h"
#include "render/sound/score_book.h"

namespace {

// The game's clips, with the lengths its content gives them.
const hd::AudioLibrary& gameClips() {
  static const hd::AudioLibrary* library = [] {
    auto* clips = new hd::AudioLibrary;
    hd::Log log;
    clips->loadFile((std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content" / "audio" / "clips.json").string(), log);
    return clips;
  }();
  return *library;
}

// The game's tunes, as content/audio/scores.json writes them.
const hd::ScoreBook& gameScores() {
  static const hd::ScoreBook* book = [] {
    auto* scores = new hd::ScoreBook;
    scores->loadFile((std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content" / hd::ScoreBook::kContentPath).string());
    return scores;
  }();
  return *book;
}

void synthesiseClip(benchmark::State& state) {
  const std::vector<std::string_view> names = gameScores().clips();
  const size_t index = static_cast<size_t>(state.range(0));
  if (index >= names.size()) {
    state.SkipWithError("content/audio/scores.json has fewer scores");
    return;
  }
  const std::string_view name = names[index];
  const hd::AudioClip* clip = gameClips().find(name);
  if (!clip) {
    state.SkipWithError("the clip is not in content/audio/clips.json");
    return;
  }
  const int64_t frames = static_cast<int64_t>(clip->lengthSeconds() * hd::kAudioSampleRate);
  state.SetLabel(std::string(name));
  const hd::Score* score = gameScores().find(name);
  for (auto _ : state) benchmark::DoNotOptimize(hd::synthesiseClip(score, frames));
  hd::bench::setItemsPerIteration(state, 1);
}
BENCHMARK(synthesiseClip)
    ->Name("Audio/SynthesiseClip")
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", hd::bench::minimum);

void mixBlock(benchmark::State& state) {
  constexpr size_t kBlock = 480;
  const int voices = static_cast<int>(state.range(0));
  auto clip = std::make_unique<hd::PcmClip>();
  clip->samples.assign(10 * hd::kAudioSampleRate * hd::kAudioChannels, 1000);  // content does not change the cost
  clip->ready = true;
  std::vector<hd::MixerVoice> list;
  for (int i = 0; i < voices; ++i)
    list.push_back({static_cast<uint64_t>(i + 1), clip.get(), clip->frames(), 0, 0.8f, false, i % 2 == 0});
  hd::AudioMixer mixer;
  std::vector<float> out(kBlock * hd::kAudioChannels);
  int64_t position = 0;
  for (auto _ : state) {
    for (hd::MixerVoice& v : list) v.positionFrames = position % v.lengthFrames;
    mixer.submit(list, false);
    mixer.mix(out.data(), kBlock);
    position += kBlock;
    benchmark::DoNotOptimize(out.data());
  }
  hd::bench::setItemsPerIteration(state, 1);
}
BENCHMARK(mixBlock)->Name("Audio/Mix10ms")->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", hd::bench::minimum);

}  // namespace
