// The full frame of the gameplay scene as the window plays it, at 1280x720: Engine::runFrame, the 3D
// image (collectFrameScene and ShapeRenderer, at the render scale the window chooses for the driver),
// the UI (the HUD as a desktop shows it: no touch controls) and the resolve, finished on the GPU
// (glFinish) so a software renderer's threads are counted.
// The views (kViews): level 0 started as its playthrough starts it (Go clicked, the mother in the
// bedroom under her follow camera) seen through that camera (N = 0), through the cutscene camera's wide
// shot of the house from the yard (N = 1), and that with four of the family walking across its middle
// (N = 2); then the busiest moment of each level 1-9 (N = 10 + level), reached by playing the level's
// playthrough up to a line of it, and seen through the camera the player has then while the town's
// traffic drives on. The figure is the median frame; cpu_ms is the CPU time of all the process's threads
// per frame (the renderer's threads included), which a busy machine does not inflate: on an idle one the
// frame takes about cpu_ms / LP_NUM_THREADS. HOMEDAY_RENDER_SCALE (a percentage) overrides the scale.
// Needs a display: run it through scripts/bench-window (a virtual X server, Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/command_options.h"
#include "app/input_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/services_commands.h"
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
#include "render/gl/gl_driver.h"
#include "render/settings/render_scale.h"
#include "render/gl/render_target.h"
#include "render/gl/scaled_image.h"
#include "render/input/input_kind.h"
#include "render/settings/key_bindings.h"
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

// A level's busiest moment: its playthrough (content/playthroughs/) played up to the first line that
// starts with `before`, which does not run.
struct Moment {
  int level;
  const char* playthrough;
  const char* before;
  const char* what;
};
constexpr Moment kMoments[] = {
    {1, "level01.scenario", "expect-log \"Left weight :1\"", "the living room's toys, the babysitter at the teddy"},
    {2, "level02.scenario", "teleport Level02/BringBall/Gate", "the yard with the dog and the ball"},
    {3, "level03.scenario", "drive 0 0 1.1", "the car driving off with the son, traffic in the street"},
    {4, "level04.scenario", "expect-log \"Current Task :1\"", "the school's corridor and classroom, the teacher on patrol"},
    {5, "level05.scenario", "drive 0 0 0.8", "the car driving to the bank, traffic in the street"},
    {6, "level06.scenario", "drive 1 0 2", "the ambulance in the street, siren and traffic"},
    {7, "level07.scenario", "move 0 1 1.56", "the nurse at the house, the mother with the baby"},
    {8, "level08.scenario", "look 90 0", "the yard: the dog, coins, birds"},
    {9, "level09.scenario", "frames 10", "the family at home for dinner"},
};

const Moment* momentOf(int64_t n) {
  for (const Moment& m : kMoments)
    if (10 + m.level == n) return &m;
  return nullptr;
}

// The moment's playthrough up to its line; false with `error` set when the file or the line is missing.
bool momentScript(const Moment& m, hd::ScenarioScript& script, std::string& error) {
  const std::filesystem::path file = std::filesystem::path(HOMEDAY_SOURCE_DIR) / "content" / "playthroughs" / m.playthrough;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || !hd::parseScenarioScript(text.str(), file.string(), script, error)) {
    if (error.empty()) error = file.string() + ": cannot be read";
    return false;
  }
  const std::string_view before = m.before;
  for (size_t i = 0; i < script.commands.size(); ++i)
    if (std::string_view(script.commands[i].text()).substr(0, before.size()) == before) {
      script.commands.resize(i);
      return true;
    }
  error = file.string() + ": no line starts with " + m.before;
  return false;
}

// The render scale of the window's frame on this driver, or HOMEDAY_RENDER_SCALE's percentage.
float benchRenderScale() {
  if (const char* percent = std::getenv("HOMEDAY_RENDER_SCALE")) return static_cast<float>(std::atof(percent)) / 100.0f;
  return hd::renderScaleFor(hd::kRenderScaleAuto, hd::softwareRenderer());
}

// The window and what draws into it, made once for every run: SDL opens one window per process.
struct Screen {
  std::string error;  // before the window: Window::open writes it
  std::unique_ptr<hd::Window> window;
  std::unique_ptr<hd::ShapeRenderer> renderer;
  hd::Log log;
  hd::SpriteLibrary sprites;
  std::unique_ptr<hd::UiRenderer> ui;
  std::unique_ptr<hd::ScaledImage> scaled;
  hd::RenderTarget target;
  Screen() : window(hd::Window::open({"Homeday bench", kWidth, kHeight, true}, error)) {
    if (!window) return;
    renderer = std::make_unique<hd::ShapeRenderer>();
    scaled = std::make_unique<hd::ScaledImage>();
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
  hd::addServicesCommands(runner);
  hd::ScenarioScript script;
  std::string error;
  const Moment* moment = momentOf(state.range(0));
  if (moment) state.SetLabel("level " + std::to_string(moment->level) + ": " + moment->what);
  if (!hd::setUpGameEngine(engine, options, data.path(), true, log) ||
      !(moment ? momentScript(*moment, script, error) : hd::parseScenarioScript(kStartLevel, "bench", script, error)) ||
      (runner.setFirstScene(engine.app().config().firstScene), runner.run(script)) != hd::ScenarioStatus::Passed) {
    state.SkipWithError(("the view does not start: " + log.str() + error).c_str());
    return;
  }
  if (!moment && state.range(0) >= 1) engine.find("CutsceneCamera")->setActive(true);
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
  // The HUD as the window starts it on a desktop: the last input a keyboard, so no touch controls.
  const hd::ControlKeys hud = hd::controlKeysFor(hd::InputKind::Keyboard, hd::KeyBindings{});
  const float aspect = static_cast<float>(kWidth) / kHeight;
  using Clock = std::chrono::steady_clock;
  auto since = [](Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); };
  const float renderScale = benchRenderScale();
  size_t shapes = 0;
  // The 3D image at the render scale, then the UI over it at full size, as the window draws a frame.
  // With `stats`, each part is finished on the driver and timed: slower, since the parts no longer overlap.
  struct Parts {
    hd::RenderPassStats passes;
    double world = 0.0, upscale = 0.0, ui = 0.0, resolve = 0.0;
  };
  auto drawFrame = [&](Parts* parts) {
    screen.target.resize(kWidth, kHeight);
    screen.target.bindForDrawing();
    const hd::FrameScene scene = hd::collectFrameScene(engine, aspect, looks);
    shapes = scene.shapes.size();
    int drawWidth = kWidth, drawHeight = kHeight;
    screen.scaled->begin(kWidth, kHeight, renderScale, drawWidth, drawHeight);
    if (parts)
      screen.renderer->draw(scene, drawWidth, drawHeight, parts->passes);
    else
      screen.renderer->draw(scene, drawWidth, drawHeight);
    auto part = Clock::now();
    auto endPart = [&](double Parts::*seconds) {
      if (!parts) return;
      glFinish();
      parts->*seconds = since(part);
      part = Clock::now();
    };
    if (scene.hasCamera) screen.ui->drawWorld(engine, scene.view, scene.projection, kWidth, kHeight, drawWidth, drawHeight);
    endPart(&Parts::world);
    screen.target.bindForOverlay();
    screen.scaled->finish();
    endPart(&Parts::upscale);
    screen.ui->draw(hd::layOutUi(engine, kWidth, kHeight, hud), kWidth, kHeight);
    endPart(&Parts::ui);
    screen.target.resolve();
    endPart(&Parts::resolve);
  };
  // The timed frames: one wait for the driver at the end, where the window's frame waits for the swap.
  std::vector<double> frames, engineParts;
  const double cpuStart = processSeconds();
  for (auto _ : state) {
    const auto start = Clock::now();
    for (hd::ObjectRef& o : walkers) o->transform().setPosition(o->transform().position() + o->transform().forward() * 0.025f);
    engine.runFrame(kFrameSeconds);
    engineParts.push_back(since(start));
    drawFrame(nullptr);
    glFinish();
    frames.push_back(since(start));
  }
  const double cpuPerFrame = (processSeconds() - cpuStart) / static_cast<double>(frames.size());
  // Where the time goes: frames after the timed ones, each part finished before the next.
  std::vector<double> shadowParts, opaqueParts, restParts, worldParts, upscaleParts, uiParts, resolveParts;
  Parts parts;
  for (int i = 0; i < 20; ++i) {
    engine.runFrame(kFrameSeconds);
    drawFrame(&parts);
    shadowParts.push_back(parts.passes.shadowSeconds);
    opaqueParts.push_back(parts.passes.opaqueSeconds);
    restParts.push_back(parts.passes.restSeconds);
    worldParts.push_back(parts.world);
    upscaleParts.push_back(parts.upscale);
    uiParts.push_back(parts.ui);
    resolveParts.push_back(parts.resolve);
  }
  const hd::RenderPassStats& stats = parts.passes;
  state.counters["per_item"] = median(frames);
  state.counters["median_ms"] = median(frames) * 1e3;
  state.counters["engine_ms"] = median(engineParts) * 1e3;
  state.counters["shadow_ms"] = median(shadowParts) * 1e3;
  state.counters["opaque_ms"] = median(opaqueParts) * 1e3;
  state.counters["sky_glass_ms"] = median(restParts) * 1e3;
  state.counters["world_ms"] = median(worldParts) * 1e3;
  state.counters["upscale_ms"] = median(upscaleParts) * 1e3;
  state.counters["ui_ms"] = median(uiParts) * 1e3;
  state.counters["resolve_ms"] = median(resolveParts) * 1e3;
  state.counters["tris_near"] = static_cast<double>(stats.triangles[0]);
  state.counters["tris_far"] = static_cast<double>(stats.triangles[1]);
  state.counters["tris_camera"] = static_cast<double>(stats.triangles[2]);
  state.counters["draws"] = static_cast<double>(stats.drawCalls[0] + stats.drawCalls[1] + stats.drawCalls[2]);
  state.counters["shapes"] = static_cast<double>(shapes);
  state.counters["scale"] = renderScale;
  state.counters["cpu_ms"] = cpuPerFrame * 1e3;
}

}  // namespace

// No min_time or real-time option: they would change the run names the summary looks for. The main
// thread's half second of CPU time comes to some 100 frames.
BENCHMARK(gameplayFrame)
    ->Name("GameplayFrame")
    ->Apply([](benchmark::internal::Benchmark* b) {
      for (int64_t n : {0, 1, 2}) b->Arg(n);
      for (const Moment& m : kMoments) b->Arg(10 + m.level);
    })
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", hd::bench::minimum);
