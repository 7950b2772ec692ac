// Per-frame cost of behaviours with an every-frame hook, run by the engine's frame against a plain loop
// of virtual calls over the same behaviour objects.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_objects.h"
#include "bench_summary.h"
#include "platform/core/engine.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

class Counter : public hd::Component {
 public:
  void onFrame() override { ++count_; }
  int64_t count() const { return count_; }

 private:
  int64_t count_ = 0;
};

void engineFrameHooks(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  std::vector<hd::Ref<Counter>> counters = hd::bench::makeBehaviours<Counter>(engine, n, "counter");
  engine.runFrame(kFrameSeconds);  // before-the-first-frame hooks, hook lists built
  for (auto _ : state) engine.runFrame(kFrameSeconds);
  benchmark::DoNotOptimize(counters.front()->count());
  hd::bench::setItemsPerIteration(state, n);
}

// The baseline: the same behaviours, called through a plain loop of virtual calls with no engine in
// between. What separates the two is the engine's bookkeeping (the hook list, the readiness test, the
// exception guard), not where the objects live in memory.
void plainVirtualLoop(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  std::vector<hd::Component*> components;
  for (const hd::Ref<Counter>& c : hd::bench::makeBehaviours<Counter>(engine, n, "counter")) components.push_back(c.get());
  engine.runFrame(kFrameSeconds);
  for (auto _ : state) {
    for (hd::Component* c : components) c->onFrame();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(static_cast<Counter*>(components.front())->count());
  hd::bench::setItemsPerIteration(state, n);
}

}  // namespace

BENCHMARK(engineFrameHooks)->Name("FrameHooks/Engine")->Apply(hd::bench::perItemRuns);
BENCHMARK(plainVirtualLoop)->Name("FrameHooks/PlainVirtual")->Apply(hd::bench::perItemRuns);
