// Resolving handles: N component handles followed to their components and read, against the same
// reads through plain pointers. What separates the two is the handle's lookup (its engine, then its
// slot and generation).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench_objects.h"
#include "bench_summary.h"
#include "platform/core/engine.h"

namespace {

class Value : public hd::Component {
 public:
  int64_t value = 1;
};

void resolveHandles(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  std::vector<hd::Ref<Value>> values = hd::bench::makeBehaviours<Value>(engine, n, "value");
  for (auto _ : state) {
    int64_t sum = 0;
    for (const hd::Ref<Value>& v : values)
      if (Value* p = v.get()) sum += p->value;
    benchmark::DoNotOptimize(sum);
  }
  hd::bench::setItemsPerIteration(state, n);
}

void plainPointers(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  std::vector<Value*> values;
  for (const hd::Ref<Value>& v : hd::bench::makeBehaviours<Value>(engine, n, "value")) values.push_back(v.get());
  for (auto _ : state) {
    int64_t sum = 0;
    for (Value* p : values) sum += p->value;
    benchmark::DoNotOptimize(sum);
    benchmark::ClobberMemory();
  }
  hd::bench::setItemsPerIteration(state, n);
}

}  // namespace

BENCHMARK(resolveHandles)->Name("Handles/Resolve")->Apply(hd::bench::perItemRuns);
BENCHMARK(plainPointers)->Name("Handles/PlainPointer")->Apply(hd::bench::perItemRuns);
