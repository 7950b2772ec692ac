// The full frame of the gameplay scene as the window plays it, at 1280x720: Engine::runFrame, the 3D
// image (collectFrameScene and ShapeRenderer), the UI and the resolve, finished on the GPU (glFinish)
// so a software renderer's threads are counted. Level 0 is started as its playthrough starts it (Go
// clicked, the mother in the bedroom under her follow camera); N = 0 looks through that camera, N = 1
// through the cutscene camera's wide shot of the house from the yard. The figure is the median frame.
// Needs a display: run it through scripts/bench-window (a virtual X server, Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <vector>

#include "app/command_options.h"
#include "app/input_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "bench_summary.h"
#include "core/game_statics.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/temp_folder.h"
#include "render/frame_scene.h"
#include "render/gl.h"
#include "render/render_target.h"
#include "render/shape_renderer.h"
#include "render/ui_layout.h"
#include "render/ui_renderer.h"
#include "render/window.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 60;

// Level 0 up to play: the objective typed, Go, a second of standing in the bedroom.
constexpr const char* kStartLevel = R"(start Gameplay
seconds 4
click Canvas/ObjectiveScreen/Go
seconds 1
)";

void gameplayFrame(benchmark::State& state) {
  std::string error;
  std::unique_ptr<hd::Window> window = hd::Window::open({"Homeday bench", kWidth, kHeight, true}, error);
  if (!window) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  hd::TempFolder data("hd-bench-frame");
  hd::CommandOptions options;
  options.contentDir = std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content";
  game::resetGameStatics();
  hd::Engine engine;
  std::ostringstream log;
  hd::ScenarioRunner runner(engine, log);
  hd::addInputCommands(runner);
  hd::ScenarioScript script;
  if (!hd::setUpGameEngine(engine, options, data.path(), true, log) ||
      !hd::parseScenarioScript(kStartLevel, "bench", script, error) ||
      runner.run(script) != hd::ScenarioStatus::Passed) {
    state.SkipWithError(("level 0 does not start: " + log.str() + error).c_str());
    return;
  }
  if (state.range(0) == 1) engine.find("CutsceneCamera")->setActive(true);

  hd::ShapeRenderer renderer;
  hd::UiRenderer ui;
  hd::RenderTarget target;
  hd::FrameLooks looks;

  if (!renderer.ok() || !ui.ok()) {
    state.SkipWithError(("the renderer does not start: " + renderer.error()).c_str());
    return;
  }
  const float aspect = static_cast<float>(kWidth) / kHeight;
  std::vector<double> frames;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine.runFrame(kFrameSeconds);
    target.resize(kWidth, kHeight);
    target.bindForDrawing();
    renderer.draw(hd::collectFrameScene(engine, aspect, looks), kWidth, kHeight);
    ui.draw(hd::layOutUi(engine, kWidth, kHeight, 1.0f), kWidth, kHeight);
    target.resolve();
    glFinish();
    frames.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(frames.begin(), frames.end());
  const double median = frames.empty() ? 0.0 : frames[frames.size() / 2];
  state.counters["per_item"] = median;
  state.counters["median_ms"] = median * 1e3;
  state.counters["shapes"] = static_cast<double>(hd::collectFrameScene(engine, aspect, looks).shapes.size());
}

}  // namespace

BENCHMARK(gameplayFrame)->Name("GameplayFrame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);
