// Playthroughs played headless as `homeday run` plays them: each level's own script from the menu to
// its complete screen, and the whole game from the splash through every level to the menu, each
// iteration against a fresh engine and data folder. The figure is wall time per game frame (1/60 s of
// game time), so the target of at least 300 times faster than real time is at most (1/60) / 300 s =
// 55.6 us a frame; "x_real_time" is game seconds per wall second.
//
// Where the data folder lives: `Playthrough/WholeGame/0` keeps it in the system's temporary folder, as
// `homeday run` makes it, so each of the preference store's synced writes waits for its disk;
// `Playthrough/WholeGame/1` and `Playthrough/Level/N` (N = the level) keep it in memory (/dev/shm),
// as `TMPDIR=/dev/shm homeday run` does: the game's own cost (skipped where there is no /dev/shm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/command_options.h"
#include "app/scenario_command.h"
#include "core/game_types.h"

namespace {

// The frame number of the last debug line the run printed (`F<frame> <level> <text>`).
long lastFrame(const std::string& output) {
  long frame = 0;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > 1 && line[0] == 'F') frame = std::strtol(line.c_str() + 1, nullptr, 10);
  return frame;
}

void playScript(benchmark::State& state, const std::string& scriptName, bool inMemory) {
  game::registerGameTypes();
  const std::filesystem::path source = HOMEDAY_SOURCE_DIR;
  hd::CommandOptions options;
  options.contentDir = source / "content";
  if (inMemory && !std::filesystem::is_directory("/dev/shm")) {
    state.SkipWithError("no /dev/shm for a data folder in memory");
    return;
  }
  const std::string script = (source / "content/playthroughs" / scriptName).string();
  std::vector<double> wall;
  long frames = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    // The script starts from an empty store: a fresh folder in memory each time (made and removed
    // outside the timing).
    std::string memory = "/dev/shm/homeday-bench-XXXXXX";
    if (inMemory) {
      if (!mkdtemp(memory.data())) {
        state.SkipWithError("cannot make a data folder in /dev/shm");
        return;
      }
      options.dataDir = memory;
    }
    const auto start = std::chrono::steady_clock::now();
    const int status = hd::runScenarioCommand(options, {script}, out, err);
    wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::error_code ec;
    if (inMemory) std::filesystem::remove_all(memory, ec);
    if (status != 0) {
      const std::string message = fmt::format("{} did not run to its end (homeday run it to see why)", scriptName);
      state.SkipWithError(message.c_str());
      return;
    }
    frames = lastFrame(out.str());
  }
  std::sort(wall.begin(), wall.end());
  const double median = wall[wall.size() / 2];
  state.counters["game_frames"] = static_cast<double>(frames);
  state.counters["wall_s"] = median;
  state.counters["x_real_time"] = static_cast<double>(frames) / 60.0 / median;
  state.counters["per_item"] = median / static_cast<double>(std::max(frames, 1L));
}

void wholeGame(benchmark::State& state) { playScript(state, "whole_game.scenario", state.range(0) == 1); }

void level(benchmark::State& state) { playScript(state, fmt::format("level{:02}.scenario", state.range(0)), true); }

}  // namespace

// No min_time or real-time option: they would change the run name the summary looks for; the wall
// time is taken here around each run.
BENCHMARK(wholeGame)->Name("Playthrough/WholeGame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(level)->Name("Playthrough/Level")->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
