// Switching scenes: a scene of N root objects, each with a behaviour, replaced by an empty one. Per
// object: the old scene's deactivation and destruction passes, its unlinking and the freeing of its
// storage, plus building and activating the new one (built in code: no file is read). The same switch
// with every behaviour waiting in a sequence, or owning a repeating call, costs what the plain one
// costs plus a constant per object: ending them must not walk everything that waits.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_summary.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_build.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence.h"

namespace {

class Crate : public hd::Component {
 public:
  void onDestroy() override { ++destroyed_; }

 private:
  int destroyed_ = 0;
};

class Waiter : public Crate {
 public:
  void onActivate() override { startSequence(wait(), "wait"); }

 private:
  hd::Sequence wait() { co_await hd::waitSeconds(60.0); }
};

class Repeater : public Crate {
 public:
  void onActivate() override { repeat([this] { ++calls_; }, 60.0, 1.0, "tick"); }

 private:
  int calls_ = 0;
};

template <class Behaviour>
void switchAwayFromRoots(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  auto scenes = std::make_shared<hd::CodeSceneProvider>();
  scenes->add("Full", [n](hd::SceneBuild& b) {
    b.sceneName = "Full";
    for (int64_t i = 0; i < n; ++i) b.create("crate").addComponent<Behaviour>();
  });
  scenes->add("Empty", [](hd::SceneBuild& b) { b.sceneName = "Empty"; });
  engine.scenes().addProvider(scenes);
  for (auto _ : state) {
    state.PauseTiming();
    engine.scenes().loadNow("Full");
    state.ResumeTiming();
    engine.scenes().loadNow("Empty");
  }
  hd::bench::setItemsPerIteration(state, n);
}

}  // namespace

BENCHMARK(switchAwayFromRoots<Crate>)->Name("SceneSwitch/Roots")->Apply(hd::bench::perItemRuns);
BENCHMARK(switchAwayFromRoots<Waiter>)->Name("SceneSwitch/Sequences")->Apply(hd::bench::perItemRuns);
BENCHMARK(switchAwayFromRoots<Repeater>)->Name("SceneSwitch/Repeats")->Apply(hd::bench::perItemRuns);
