// Per-frame cost of behaviours with an every-frame hook, run by the engine's frame against a plain loop
// of virtual calls over the same behaviour objects; the same for hooks that read the frame's delta, and
// the resident memory a behaviour takes.
#include <benchmark/benchmark.h>

#include <malloc.h>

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

// A behaviour that integrates the frame's delta, as movement and timers do.
class Integrator : public hd::Component {
 public:
  void onFrame() override { seconds_ += engine().time().deltaTime(); }
  float seconds() const { return seconds_; }

 private:
  float seconds_ = 0;
};

// The baseline's behaviour: it reads the delta from a float the loop keeps.
class PlainIntegrator : public hd::Component {
 public:
  explicit PlainIntegrator(const float* delta = nullptr) : delta_(delta) {}
  void onFrame() override { seconds_ += *delta_; }
  float seconds() const { return seconds_; }

 private:
  const float* delta_;
  float seconds_ = 0;
};

// Bytes the heap holds for the program (chunks in use, their headers and mapped blocks included): what
// making the behaviours adds to it is the memory a behaviour takes. (The process's resident size says
// little here: memory the runs before freed is reused.)
double heapBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

void engineFrameHooks(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  const double before = heapBytes();
  std::vector<hd::Ref<Counter>> counters = hd::bench::makeBehaviours<Counter>(engine, n, "counter");
  state.counters["heap_bytes_per_behaviour"] = (heapBytes() - before) / static_cast<double>(n);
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

void engineDeltaHooks(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  std::vector<hd::Ref<Integrator>> integrators = hd::bench::makeBehaviours<Integrator>(engine, n, "integrator");
  engine.runFrame(kFrameSeconds);
  for (auto _ : state) engine.runFrame(kFrameSeconds);
  benchmark::DoNotOptimize(integrators.front()->seconds());
  hd::bench::setItemsPerIteration(state, n);
}

// The baseline: the same number of behaviours made the same way, called by a plain loop of virtual
// calls, each reading the delta as a float.
void plainDeltaLoop(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  float delta = static_cast<float>(kFrameSeconds);
  std::vector<hd::Component*> components;
  for (int64_t i = 0; i < n; ++i) components.push_back(engine.createObject("integrator")->addComponent<PlainIntegrator>(&delta).get());
  engine.runFrame(kFrameSeconds);
  for (auto _ : state) {
    for (hd::Component* c : components) c->onFrame();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(static_cast<PlainIntegrator*>(components.front())->seconds());
  hd::bench::setItemsPerIteration(state, n);
}

}  // namespace

BENCHMARK(engineDeltaHooks)->Name("FrameHooks/DeltaTime")->Apply(hd::bench::perItemRuns);
BENCHMARK(plainDeltaLoop)->Name("FrameHooks/DeltaTimePlain")->Apply(hd::bench::perItemRuns);
BENCHMARK(engineFrameHooks)->Name("FrameHooks/Engine")->Apply(hd::bench::perItemRuns);
BENCHMARK(plainVirtualLoop)->Name("FrameHooks/PlainVirtual")->Apply(hd::bench::perItemRuns);
