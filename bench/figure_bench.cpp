// Figures from their rigs, per frame of 50 of them: posing alone (`Figures/Pose50`, poseFigure over the
// game's person and dog rigs in turn, each at its own place in its stride) and all that the window does
// for them before drawing (`Figures/Gather50`, collectFrameScene of an engine holding 50 walking figures:
// their motion from frame to frame, the rig layers' reaches, the pose and the unit meshes). No OpenGL.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_summary.h"
#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_figure.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/figure_pose.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/text/log.h"
#include "render/gl/frame_scene.h"

namespace {

constexpr int kFigures = 50;
constexpr double kFrameSeconds = 1.0 / 60;

std::string figuresFolder() { return std::string(HOMEDAY_SOURCE_DIR) + "/content/figures"; }

void posing(benchmark::State& state) {
  hd::Log log;
  hd::FigureRigLibrary rigs;
  // Both rigs are checked up front because the loop below dereferences what find returns without
  // testing it again.
  if (!rigs.loadDirectory(figuresFolder(), log) || !rigs.find("person") || !rigs.find("dog")) {
    state.SkipWithError("the game's rigs do not load");
    return;
  }
  // The pointers lead into the rig library, which therefore has to outlive the figures and stay
  // unchanged while they are in use.
  struct One {
    const hd::FigureRig* rig;
    const hd::RigLook* look;
    hd::FigureMotion motion;
  };
  std::vector<One> figures;
  for (int i = 0; i < kFigures; ++i) {
    // Every fifth figure is a dog, which makes 10 dogs and 40 people.
    const hd::FigureRig* rig = rigs.find(i % 5 == 4 ? "dog" : "person");
    // Looks are dealt out in turn; the remainder needs a rig with at least one look.
    One f{rig, &rig->looks[static_cast<size_t>(i) % rig->looks.size()], {}};
    f.motion.pace = i % 3 == 0 ? 1.0f : 0.5f;
    f.motion.groundSpeed = f.motion.pace * 3.0f;
    // The offsets spread the figures over the stride, from 0 for the first to 6.713 for the last,
    // so they are not all posed alike.
    f.motion.strides = i * 0.137;
    // Every fourth figure, 13 in all, also reaches with its left hand, so the cost of reaching is
    // part of the measurement.
    if (i % 4 == 0) f.motion.reaches.push_back({hd::RigSide::Left, {-0.2f, 1.0f, 0.3f}, 1.0f});
    figures.push_back(f);
  }
  // One buffer, made outside the timed loop, is handed to every call so that its storage can be
  // reused.
  std::vector<glm::mat4> bones;
  for (auto _ : state) {
    for (One& f : figures) {
      f.motion.strides += 0.03;
      hd::poseFigure(*f.rig, *f.look, f.motion, bones);
      benchmark::DoNotOptimize(bones.data());
    }
  }
  // The item is the whole frame of 50 figures, so the reported cost is not per figure.
  hd::bench::setItemsPerIteration(state, 1);
}

void gathering(benchmark::State& state) {
  hd::Engine engine;
  auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
  animation.library().add({"character", {{"Speed", hd::ParameterKind::Float}}});
  if (!animation.rigs().loadDirectory(figuresFolder(), engine.log())) {
    state.SkipWithError("the game's rigs do not load");
    return;
  }
  std::vector<hd::ObjectRef> walkers;
  for (int i = 0; i < kFigures; ++i) {
    hd::ObjectRef o = engine.createObject("Walker");
    // Ten to a row, one unit apart: figure 37 stands at x = 7, z = 3.
    o->transform().setPosition({static_cast<float>(i % 10), 0, static_cast<float>(i / 10)});
    auto animator = o->addComponent<hd::Animator>();
    animator->setControllerName("character");
    animator->setFloat("Speed", 0.5f);
    auto figure = o->addComponent<hd::Figure>();
    figure->setRigName(i % 5 == 4 ? "dog" : "person");
    figure->setLookName(i % 5 == 4 ? "dog" : "father");
    walkers.push_back(o);
  }
  hd::FrameLooks looks;
  size_t shapes = 0;
  for (auto _ : state) {
    // Moving the walkers and running the engine are kept off the clock, so only collectFrameScene
    // is timed.
    state.PauseTiming();
    // 0.025 a frame at 60 frames a second is 1.5 a second, the ground speed that the posing
    // benchmark gives a pace of 0.5.
    for (hd::ObjectRef& o : walkers) o->transform().setPosition(o->transform().position() + glm::vec3(0, 0, 0.025f));
    engine.runFrame(kFrameSeconds);
    state.ResumeTiming();
    const hd::FrameScene scene = hd::collectFrameScene(engine, 16.0f / 9.0f, looks);
    shapes = scene.shapes.size();
  }
  state.counters["shapes"] = static_cast<double>(shapes);
  hd::bench::setItemsPerIteration(state, 1);
}

}  // namespace

BENCHMARK(posing)->Name("Figures/Pose50")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", hd::bench::minimum);
BENCHMARK(gathering)->Name("Figures/Gather50")->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", hd::bench::minimum);
