// The cost of resuming timed sequences: N behaviours each own one sequence that waits one frame at a
// time, forever. A frame's time divided by N is the cost per resume, the frame's fixed work included.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_objects.h"
#include "bench_summary.h"
#include "platform/core/engine.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

class Ticker : public hd::Component {
 public:
  void onStart() override { startSequence(tickEveryFrame(), "tickEveryFrame"); }
  int64_t ticks() const { return ticks_; }

 private:
  hd::Sequence tickEveryFrame() {
    for (;;) {
      ++ticks_;
      co_await hd::nextFrame();
    }
  }
  int64_t ticks_ = 0;
};

void sequencesNextFrame(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  std::vector<hd::Ref<Ticker>> tickers = hd::bench::makeBehaviours<Ticker>(engine, n, "ticker");
  engine.runFrame(kFrameSeconds);  // starts every sequence
  if (engine.scheduler().liveSequences() != static_cast<size_t>(n)) {
    state.SkipWithError("not every sequence started");
    return;
  }
  for (auto _ : state) engine.runFrame(kFrameSeconds);
  benchmark::DoNotOptimize(tickers.front()->ticks());
  hd::bench::setItemsPerIteration(state, n);
}

}  // namespace

BENCHMARK(sequencesNextFrame)->Name("Sequences/NextFrame")->Apply(hd::bench::perItemRuns);
