// Per-frame cost of behaviours with an every-frame hook, against a plain loop of virtual calls over as
// many heap-allocated objects doing the same work. The ratio between the two is what the engine's
// bookkeeping (handles, hook lists, enabled/active checks, exception guard) costs per behaviour.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_summary.h"
#include "platform/engine.h"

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
  std::vector<hd::Ref<Counter>> counters;
  counters.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) counters.push_back(engine.createObject("counter")->addComponent<Counter>());
  engine.runFrame(kFrameSeconds);  // before-the-first-frame hooks, hook lists built
  for (auto _ : state) engine.runFrame(kFrameSeconds);
  benchmark::DoNotOptimize(counters.front()->count());
  hd::bench::setItemsPerIteration(state, n);
}

class PlainBase {
 public:
  virtual ~PlainBase() = default;
  virtual void tick() = 0;
};

class PlainCounter : public PlainBase {
 public:
  void tick() override { ++count_; }
  int64_t count() const { return count_; }

 private:
  int64_t count_ = 0;
};

// A second type behind the base keeps the call a real indirect call, as it is in the engine, instead
// of one the compiler can guess and inline.
class PlainOther : public PlainBase {
 public:
  void tick() override { count_ += 2; }

 private:
  int64_t count_ = 0;
};

void plainVirtualLoop(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<std::unique_ptr<PlainBase>> objects;
  objects.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) objects.push_back(std::make_unique<PlainCounter>());
  benchmark::DoNotOptimize(std::make_unique<PlainOther>());
  for (auto _ : state) {
    for (auto& o : objects) o->tick();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(static_cast<PlainCounter&>(*objects.front()).count());
  hd::bench::setItemsPerIteration(state, n);
}

// The same loop over objects spaced in memory as the engine's components are (each behaviour sits
// next to its scene object, about 350 bytes apart): what is left of the gap to the engine is the
// engine's bookkeeping, not where the objects live.
constexpr size_t kSceneObjectSpacing = 304;  // with malloc headers: 352 bytes per object, as measured

void plainVirtualLoopSpread(benchmark::State& state) {
  const int64_t n = state.range(0);
  std::vector<std::unique_ptr<char[]>> spacers;
  std::vector<std::unique_ptr<PlainBase>> objects;
  spacers.reserve(static_cast<size_t>(n));
  objects.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) {
    spacers.push_back(std::make_unique<char[]>(kSceneObjectSpacing));
    objects.push_back(std::make_unique<PlainCounter>());
  }
  benchmark::DoNotOptimize(std::make_unique<PlainOther>());
  for (auto _ : state) {
    for (auto& o : objects) o->tick();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(static_cast<PlainCounter&>(*objects.front()).count());
  hd::bench::setItemsPerIteration(state, n);
}

}  // namespace

BENCHMARK(engineFrameHooks)->Name("FrameHooks/Engine")->Apply(hd::bench::perItemRuns);
BENCHMARK(plainVirtualLoop)->Name("FrameHooks/PlainVirtual")->Apply(hd::bench::perItemRuns);
BENCHMARK(plainVirtualLoopSpread)->Name("FrameHooks/PlainVirtualSpread")->Apply(hd::bench::perItemRuns);
