// Switching scenes: a scene of N root objects, each with a behaviour, replaced by an empty one. Per
// object: the old scene's deactivation and destruction passes, its unlinking and the freeing of its
// storage, plus building and activating the new one (built in code: no file is read).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_summary.h"
#include "platform/core/engine.h"
#include "platform/scene/scene_build.h"
#include "platform/core/scene_object.h"

namespace {

class Crate : public hd::Component {
 public:
  void onDestroy() override { ++destroyed_; }

 private:
  int destroyed_ = 0;
};

void switchAwayFromRoots(benchmark::State& state) {
  const int64_t n = state.range(0);
  hd::Engine engine;
  auto scenes = std::make_shared<hd::CodeSceneProvider>();
  scenes->add("Full", [n](hd::SceneBuild& b) {
    b.sceneName = "Full";
    for (int64_t i = 0; i < n; ++i) b.create("crate").addComponent<Crate>();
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

BENCHMARK(switchAwayFromRoots)->Name("SceneSwitch/Roots")->Apply(hd::bench::perItemRuns);
