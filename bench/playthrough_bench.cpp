// The whole game played headless as `homeday run content/playthroughs/whole_game.scenario` plays it:
// from the splash through every level to the menu, each iteration against a fresh engine and data
// folder. The figure is wall time per game frame (1/60 s of game time), so the target of at least 300
// times faster than real time is at most (1/60) / 300 s = 55.6 us a frame; "x_real_time" is game
// seconds per wall second.
//
// `Playthrough/WholeGame/N`: the whole run; N = 0 keeps the data folder in the system's temporary
// folder, as `homeday run` makes it, so each of the preference store's synced writes waits for its
// disk; N = 1 keeps it in memory (/dev/shm), as `TMPDIR=/dev/shm homeday run` does: the game's own
// cost (skipped where there is no /dev/shm).
// `Playthrough/Level/N`: level N's share of the same run (data folder in memory), timed by when the
// run's debug lines are written: from the end of the level before ("levelwin_ level_<N-1>"; the
// run's start for level 0, so the splash and the menu count there) to its own "levelwin_ level_<N>",
// so Next, the load, the objective screen and the play all count.
//
// Beside the wall time each figure has the process's CPU time (every thread: the navigation mesh's
// tiles are built on several), "cpu_x_real_time": on a machine shared with other work the wall
// time grows with their load, the CPU time much less.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/command_options.h"
#include "app/scenario_command.h"
#include "core/game_types.h"

namespace {

using Clock = std::chrono::steady_clock;

// CPU seconds of every thread of the process so far.
double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Keeps each line written with the moment its end was written.
class TimedLines : public std::streambuf {
 public:
  struct Line {
    Clock::time_point at;
    double cpuSeconds;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }

 protected:
  int overflow(int c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    if (c == '\n') {
      lines_.push_back({Clock::now(), processCpuSeconds(), std::move(current_)});
      current_.clear();
    } else {
      current_.push_back(static_cast<char>(c));
    }
    return c;
  }

 private:
  std::vector<Line> lines_;
  std::string current_;
};

// The frame number of a debug line (`F<frame> <level> <text>`), or nothing.
std::optional<long> frameOf(const std::string& line) {
  if (line.size() < 2 || line[0] != 'F') return std::nullopt;
  return std::strtol(line.c_str() + 1, nullptr, 10);
}

struct Share {
  double wallSeconds = 0;
  double cpuSeconds = 0;
  long frames = 0;
};

// One run of the whole game: its wall time and frames, and each level's share.
struct WholeRun {
  Share whole;
  std::vector<Share> levels;
};

std::optional<WholeRun> playWholeGame(const hd::CommandOptions& options, std::string& error) {
  const std::string script = (std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content/playthroughs/whole_game.scenario").string();
  TimedLines timed;
  std::ostream out(&timed);
  std::ostream err(&timed);
  const Clock::time_point start = Clock::now();
  const double startCpu = processCpuSeconds();
  const int status = hd::runScenarioCommand(options, {script}, out, err);
  const Clock::time_point end = Clock::now();
  const double endCpu = processCpuSeconds();
  if (status != 0) {
    error = "the whole-game playthrough did not run to its end (homeday run it to see why)";
    return std::nullopt;
  }
  WholeRun run;
  run.whole.wallSeconds = std::chrono::duration<double>(end - start).count();
  run.whole.cpuSeconds = endCpu - startCpu;
  Clock::time_point from = start;
  double fromCpu = startCpu;
  long fromFrame = 0;
  for (const TimedLines::Line& line : timed.lines()) {
    const std::optional<long> frame = frameOf(line.text);
    if (!frame) continue;
    run.whole.frames = *frame;
    if (line.text.find(fmt::format("levelwin_ level_{}", run.levels.size())) == std::string::npos) continue;
    run.levels.push_back({std::chrono::duration<double>(line.at - from).count(), line.cpuSeconds - fromCpu, *frame - fromFrame});
    from = line.at;
    fromCpu = line.cpuSeconds;
    fromFrame = *frame;
  }
  return run;
}

// The data folder for one run: in memory when asked (made and removed outside the timing), else the
// run makes its own in the temporary folder.
class DataFolder {
 public:
  DataFolder(bool inMemory, std::string& error) {
    if (!inMemory) return;
    path_ = "/dev/shm/homeday-bench-XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm") || !mkdtemp(path_.data())) {
      error = "no data folder in memory: /dev/shm cannot take one";
      path_.clear();
    }
  }
  ~DataFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void report(benchmark::State& state, std::vector<Share> shares) {
  std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) { return a.wallSeconds < b.wallSeconds; });
  const Share median = shares[shares.size() / 2];
  state.counters["game_frames"] = static_cast<double>(median.frames);
  state.counters["wall_s"] = median.wallSeconds;
  state.counters["x_real_time"] = static_cast<double>(median.frames) / 60.0 / median.wallSeconds;
  std::vector<double> cpu;
  for (const Share& s : shares) cpu.push_back(s.cpuSeconds);
  std::sort(cpu.begin(), cpu.end());
  state.counters["cpu_x_real_time"] = static_cast<double>(median.frames) / 60.0 / cpu[cpu.size() / 2];
  state.counters["per_item"] = median.wallSeconds / static_cast<double>(std::max(median.frames, 1L));
}

void run(benchmark::State& state, bool inMemory, std::optional<size_t> level) {
  game::registerGameTypes();
  hd::CommandOptions options;
  options.contentDir = std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content";
  std::vector<Share> shares;
  std::string error;
  for (auto _ : state) {
    state.PauseTiming();
    DataFolder folder(inMemory, error);
    state.ResumeTiming();
    if (!error.empty()) break;
    options.dataDir = folder.path();
    const std::optional<WholeRun> played = playWholeGame(options, error);
    if (!played) break;
    if (!level) {
      shares.push_back(played->whole);
    } else if (*level < played->levels.size()) {
      shares.push_back(played->levels[*level]);
    } else {
      error = fmt::format("the whole game's run has no end of level {}", *level);
      break;
    }
  }
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  report(state, std::move(shares));
}

void wholeGame(benchmark::State& state) { run(state, state.range(0) == 1, std::nullopt); }

void levelOfWholeGame(benchmark::State& state) { run(state, true, static_cast<size_t>(state.range(0))); }

}  // namespace

// No min_time or real-time option: they would change the run name the summary looks for; the wall
// time is taken here around each run (and each level's share inside it).
BENCHMARK(wholeGame)->Name("Playthrough/WholeGame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(levelOfWholeGame)->Name("Playthrough/Level")->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
