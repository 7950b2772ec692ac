// The window's sound: what each clip costs the synthesiser to make (all are made on the clip bank's
// worker thread at start-up, the interface sounds first), and what the mixer costs the audio thread per
// 10 ms block (480 frames at 48 kHz) with N voices, a new voice list handed over before each block.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_summary.h"
#include "render/audio_mixer.h"
#include "render/clip_synthesiser.h"

namespace {

void synthesiseClip(benchmark::State& state) {
  const std::string_view name = hd::synthesisedClipNames()[static_cast<size_t>(state.range(0))];
  const double seconds[] = {62.5, 95.0, 8.0, 6.5, 0.12, 0.35, 0.4};  // content/audio/clips.json
  const int64_t frames = static_cast<int64_t>(seconds[state.range(0)] * hd::kAudioSampleRate);
  state.SetLabel(std::string(name));
  for (auto _ : state) benchmark::DoNotOptimize(hd::synthesiseClip(name, frames));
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
