// Navigation on a generated town of 200 x 200 m: building its mesh (what the last stage of a scene
// load does), and a frame with 100 agents walking its streets (what step 8 costs).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_summary.h"
#include "bench_town.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/scene_build.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
using hd::bench::kBlock;
using hd::bench::kRoad;
using hd::bench::makeTown;

void buildTownMesh(benchmark::State& state) {
  const int blocks = static_cast<int>(state.range(0) / static_cast<int64_t>(kBlock));
  hd::SceneBuild town = makeTown(blocks);
  std::vector<hd::SceneObject*> objects;
  for (auto& o : town.objects) objects.push_back(o.get());
  int polygons = 0;
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<hd::NavMesh> mesh = hd::buildNavMesh(hd::collectNavGeometry(objects), {}, error);
    if (!mesh) state.SkipWithError(error.c_str());
    polygons = mesh ? mesh->polygonCount() : 0;
  }
  state.counters["polygons"] = polygons;
  hd::bench::setItemsPerIteration(state, 1);
}

// Gives its agent a new trip along the streets each time it stops.
class Wanderer : public hd::Component {
 public:
  hd::NavAgent* agent = nullptr;
  std::mt19937* random = nullptr;
  float townHalf = 0.0f;
  int trips = 0;

  void onFrame() override {
    if (glm::length(agent->velocity()) > 0.0f) return;
    agent->setDestination(streetPoint());
    ++trips;
  }
  // A random point on a street: on one of the road lines, anywhere along it.
  glm::vec3 streetPoint() {
    std::uniform_int_distribution<int> line(0, static_cast<int>(2 * townHalf / kBlock) - 1);
    std::uniform_real_distribution<float> along(-townHalf + kRoad, townHalf - kRoad);
    const float across = -townHalf + kBlock * static_cast<float>(line(*random)) + kRoad / 2;
    return (*random)() % 2 ? glm::vec3(across, 0, along(*random)) : glm::vec3(along(*random), 0, across);
  }
};

void crowdFrame(benchmark::State& state) {
  const int agents = static_cast<int>(state.range(0));
  constexpr int kTownBlocks = 8;
  hd::Engine engine;
  auto& nav = static_cast<hd::NavigationSystem&>(engine.addSystem(std::make_unique<hd::NavigationSystem>(engine)));
  engine.instantiate(makeTown(kTownBlocks));
  nav.rebuild();
  if (!nav.mesh()) state.SkipWithError("no mesh");
  std::mt19937 random(7);
  std::vector<Wanderer*> wanderers;
  for (int i = 0; i < agents; ++i) {
    hd::ObjectRef o = engine.createObject("Walker");
    Wanderer& w = *o->addComponent<Wanderer>();
    w.random = &random;
    w.townHalf = kBlock * kTownBlocks / 2;
    o->transform().setPosition(w.streetPoint());
    w.agent = o->addComponent<hd::NavAgent>().get();
    wanderers.push_back(&w);
  }
  for (int i = 0; i < 120; ++i) engine.runFrame(kFrameSeconds);  // paths found, everyone under way
  for (auto _ : state) engine.runFrame(kFrameSeconds);
  int trips = 0;
  for (Wanderer* w : wanderers) trips += w->trips;
  state.counters["trips"] = trips;
  hd::bench::setItemsPerIteration(state, 1);
}

}  // namespace

BENCHMARK(buildTownMesh)
    ->Name("Navigation/BuildTownMesh")
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", hd::bench::minimum);
BENCHMARK(crowdFrame)
    ->Name("Navigation/CrowdFrame")
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", hd::bench::minimum);
