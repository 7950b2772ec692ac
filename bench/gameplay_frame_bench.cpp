// The full frame of the gameplay scene as the window plays it, at 1280x720: Engine::runFrame, the 3D
// image (collectFrameScene and ShapeRenderer), the UI and the resolve, finished on the GPU (glFinish)
// so a software renderer's threads are counted. Level 0 is started as its playthrough starts it (Go
// clicked, the mother in the bedroom under her follow camera); N = 0 looks through that camera, N = 1
// through the cutscene camera's wide shot of the house from the yard, N = 2 the same with four of the
// family walking across the middle of it (the busiest view with figures). The figure is the median frame;
// cpu_ms is the CPU time of all the process's threads per frame (the renderer's threads included),
// which a busy machine does not inflate: on an idle one the frame takes about cpu_ms / LP_NUM_THREADS.
// Needs a display: run it through scripts/bench-window (a virtual X server, Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <vector>

#include "app/command_options.h"
#include "app/input_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "bench_summary.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "platform/animation/animation_animator.h"
#include "platform/core/engine.h"
#include "platform/text/log.h"
#include "platform/core/scene_object.h"
#include "platform/services/temp_folder.h"
#include "platform/ui/ui_sprite_library.h"
#include "render/gl/frame_scene.h"
#include "render/gl/gl.h"
#include "render/gl/render_target.h"
#include "render/gl/shape_renderer.h"
#include "render/ui/ui_layout.h"
#include "render/ui/ui_renderer.h"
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

// The window and what draws into it, made once for every run: SDL opens one window per process.
struct Screen {
  std::string error;  // before the window: Window::open writes it
  std::unique_ptr<hd::Window> window;
  std::unique_ptr<hd::ShapeRenderer> renderer;
  hd::Log log;
  hd::SpriteLibrary sprites;
  std::unique_ptr<hd::UiRenderer> ui;
  hd::RenderTarget target;
  Screen() : window(hd::Window::open({"Homeday bench", kWidth, kHeight, true}, error)) {
    if (!window) return;
    renderer = std::make_unique<hd::ShapeRenderer>();
    sprites.loadFile((std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content" / hd::SpriteLibrary::kContentPath).string());
    ui = std::make_unique<hd::UiRenderer>(sprites, log);
    if (!renderer->ok()) error = "the renderer does not start: " + renderer->error();
    if (!ui->ok()) error = "the UI renderer does not start";
  }
  static Screen& get() {
    static Screen* screen = new Screen;  // kept to the end: closing it at exit races Mesa's threads
    return *screen;
  }
};

// CPU seconds used so far by every thread of the process: the main thread's and the software
// renderer's. On a busy machine a frame's wall time grows with the others' load; this does not.
double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void gameplayFrame(benchmark::State& state) {
  Screen& screen = Screen::get();
  if (!screen.window || !screen.error.empty()) {
    state.SkipWithError(("no window: " + screen.error).c_str());
    return;
  }
  game::registerGameTypes();
  hd::TempFolder data("hd-bench-frame");
  hd::CommandOptions options;
  options.contentDir = std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content";
  game::resetGameStatics();
  hd::Engine engine;
  std::ostringstream log;
  hd::ScenarioRunner runner(engine, log);
  hd::addInputCommands(runner);
  hd::ScenarioScript script;
  std::string error;
  if (!hd::setUpGameEngine(engine, options, data.path(), true, log) ||
      !hd::parseScenarioScript(kStartLevel, "bench", script, error) ||
      runner.run(script) != hd::ScenarioStatus::Passed) {
    state.SkipWithError(("level 0 does not start: " + log.str() + error).c_str());
    return;
  }
  if (state.range(0) >= 1) engine.find("CutsceneCamera")->setActive(true);
  // N = 2: four of the family walking across the middle of the wide shot, moved a step each frame.
  std::vector<hd::ObjectRef> walkers;
  if (state.range(0) == 2) {
    const hd::Transform& camera = engine.find("CutsceneCamera")->transform();
    glm::vec3 ahead = camera.forward();
    ahead.y = 0.0f;
    ahead = glm::normalize(ahead);
    const glm::vec3 across{ahead.z, 0.0f, -ahead.x};
    const glm::vec3 middle = glm::vec3(camera.position().x, 0.0f, camera.position().z) + ahead * 9.0f;
    int i = 0;
    for (const char* path : {"InvectorStuff/BabySitter", "Family/DadAlong", "Family/Daughter", "Family/Son"}) {
      hd::ObjectRef o = engine.find(path);
      if (!o) continue;
      o->setActive(true);
      o->transform().setPosition(middle + across * (static_cast<float>(i++) * 1.4f - 2.1f));
      o->transform().setRotation(glm::quatLookAtLH(-across, glm::vec3(0, 1, 0)));
      if (auto animator = o->getComponent<hd::Animator>()) animator->setFloat("Speed", 0.5f);
      walkers.push_back(o);
    }
  }

  hd::FrameLooks looks;
  const float aspect = static_cast<float>(kWidth) / kHeight;
  // The whole frame, and where its time goes: each part is finished before the next starts.
  std::vector<double> frames, engineParts, sceneParts, uiParts, resolveParts;
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  size_t shapes = 0;
  const double cpuStart = processSeconds();
  for (auto _ : state) {
    const auto start = Clock::now();
    for (hd::ObjectRef& o : walkers) o->transform().setPosition(o->transform().position() + o->transform().forward() * 0.025f);
    engine.runFrame(kFrameSeconds);
    engineParts.push_back(since(start));
    auto part = Clock::now();
    screen.target.resize(kWidth, kHeight);
    screen.target.bindForDrawing();
    const hd::FrameScene scene = hd::collectFrameScene(engine, aspect, looks);
    shapes = scene.shapes.size();
    screen.renderer->draw(scene, kWidth, kHeight);
    glFinish();
    sceneParts.push_back(since(part));
    part = Clock::now();
    screen.ui->draw(hd::layOutUi(engine, kWidth, kHeight), kWidth, kHeight);
    glFinish();
    uiParts.push_back(since(part));
    part = Clock::now();
    screen.target.resolve();
    glFinish();
    resolveParts.push_back(since(part));
    frames.push_back(since(start));
  }
  state.counters["cpu_ms"] = (processSeconds() - cpuStart) / static_cast<double>(frames.size()) * 1e3;
  state.counters["per_item"] = median(frames);
  state.counters["median_ms"] = median(frames) * 1e3;
  state.counters["engine_ms"] = median(engineParts) * 1e3;
  state.counters["scene_ms"] = median(sceneParts) * 1e3;
  state.counters["ui_ms"] = median(uiParts) * 1e3;
  state.counters["resolve_ms"] = median(resolveParts) * 1e3;
  state.counters["shapes"] = static_cast<double>(shapes);
}

}  // namespace

// No min_time or real-time option: they would change the run names the summary looks for. The main
// thread's half second of CPU time comes to some 100 frames.
BENCHMARK(gameplayFrame)
    ->Name("GameplayFrame")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", hd::bench::minimum);
