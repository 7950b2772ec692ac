// Navigation on a generated town of 200 x 200 m: building its mesh (what the last stage of a scene
// load does), and a frame with 100 agents walking its streets (what step 8 costs).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench_summary.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_system.h"
#include "platform/scene/scene_build.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
// Blocks of 25 m: a 6 m road (a 5 cm deck on the ground) along two sides, four houses of 8 x 8 m on
// the rest, 4 to 15 m tall (their flat roofs are walkable too, as Recast sees them).
constexpr float kBlock = 25.0f;
constexpr float kRoad = 6.0f;

void addBox(hd::SceneBuild& b, const char* name, const glm::vec3& center, const glm::vec3& size) {
  hd::SceneObject& o = b.create(name);
  o.transform().setPosition(center);
  auto box = std::make_unique<hd::BoxCollider>();
  box->size = size;
  o.addComponent(std::move(box), 0, nullptr);
}

// A town of `blocks` x `blocks` blocks, centred on the origin.
hd::SceneBuild makeTown(int blocks) {
  hd::SceneBuild b;
  const float side = kBlock * static_cast<float>(blocks);
  const float start = -side / 2;
  addBox(b, "Ground", {0, -0.5f, 0}, {side, 1, side});
  for (int i = 0; i <= blocks; ++i) {
    const float at = start + kBlock * static_cast<float>(i) + (i == blocks ? -kRoad / 2 : kRoad / 2);
    addBox(b, "RoadX", {0, 0.025f, at}, {side, 0.05f, kRoad});
    addBox(b, "RoadZ", {at, 0.025f, 0}, {kRoad, 0.05f, side});
  }
  // Houses 1 m apart, 1.5 m from the road: centres 11.5 and 20.5 m into the block.
  auto houseCentre = [start](int block, int which) {
    return start + kBlock * static_cast<float>(block) + kRoad + 5.5f + 9.0f * static_cast<float>(which);
  };
  for (int bx = 0; bx < blocks; ++bx)
    for (int bz = 0; bz < blocks; ++bz)
      for (int h = 0; h < 4; ++h) {
        const float x = houseCentre(bx, h % 2);
        const float z = houseCentre(bz, h / 2);
        const float height = 4.0f + static_cast<float>((bx * 7 + bz * 3 + h * 5) % 12);
        addBox(b, "House", {x, height / 2, z}, {8, height, 8});
      }
  return b;
}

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
