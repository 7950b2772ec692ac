// Loading the game's gameplay scene, the whole town with its ten level files, headless: the files
// read, parsed and validated, the objects built, the navigation mesh built from the town's walkable
// geometry and the switch. Each run uses a fresh engine, so nothing is reused from the run before
// (the navigation system keeps the last mesh it built only within one engine). N = the level files
// the scene includes, checked after each load.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <sstream>

#include "app/command_options.h"
#include "bench_summary.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/services/temp_folder.h"

namespace {

void loadGameplay(benchmark::State& state) {
  game::registerGameTypes();
  hd::TempFolder data("hd-bench-load");
  hd::CommandOptions options;
  options.contentDir = std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content";
  size_t objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game::resetGameStatics();
    {
      hd::Engine engine;
      std::ostringstream log;
      if (!hd::setUpGameEngine(engine, options, data.path(), true, log)) {
        state.SkipWithError(("the engine does not start: " + log.str()).c_str());
        return;
      }
      state.ResumeTiming();
      const bool loaded = engine.scenes().loadNow("Gameplay");
      state.PauseTiming();
      if (!loaded || !engine.find(fmt::format("Level{:02}", state.range(0) - 1))) {
        state.SkipWithError("the gameplay scene did not load with its levels");
        return;
      }
      objects = engine.order().size();
    }
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
  hd::bench::setItemsPerIteration(state, 1);
}
BENCHMARK(loadGameplay)
    ->Name("GameplayLoad")
    ->Unit(benchmark::kMillisecond)
    ->Arg(10)
    ->ComputeStatistics("min", hd::bench::minimum);

}  // namespace
