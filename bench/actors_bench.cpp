// Watchers and traffic on a generated town of 200 x 200 m: a frame with 30 traffic cars driving
// their routes round blocks and 10 watchers walking their rings with a sight scan five times a second
// (each scan an overlap query and a ray per target in range), against the same agents, colliders and
// targets driven by a plain component that only hands each agent its next point.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "actors/agent_sight.h"
#include "actors/nav_mesh_vehicle.h"
#include "actors/next_destination.h"
#include "actors/teacher_controller.h"
#include "bench_summary.h"
#include "bench_town.h"
#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_shapes.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace {

using hd::bench::roadLine;

constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kTownBlocks = 8;
constexpr int kCars = 30;
constexpr int kWatchers = 10;
constexpr int kTargetLayer = 9;

// The baseline's driver: the next point of its list once the agent has come within 2 m of one.
class PointCycler : public hd::Component {
 public:
  hd::NavAgent* agent = nullptr;
  std::vector<glm::vec3> points;
  size_t next = 0;

  void onFrame() override {
    const glm::vec3 at = object().transform().position();
    if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(points[next].x, points[next].z)) > 2.0f) return;
    next = (next + 1) % points.size();
    agent->setDestination(points[next]);
  }
};

struct Town {
  hd::Engine engine;
  bool game;

  explicit Town(bool game) : game(game) {
    engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
    auto& nav = static_cast<hd::NavigationSystem&>(engine.addSystem(std::make_unique<hd::NavigationSystem>(engine)));
    auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
    animation.library().add({"character", {{"Speed", hd::ParameterKind::Float}, {"Angry", hd::ParameterKind::Bool}}});
    engine.instantiate(hd::bench::makeTown(kTownBlocks));
    nav.rebuild();
    // Watchers first: the tag search for "Path" that each watcher makes finds the first ring's A.
    for (int i = 0; i < kWatchers; ++i) watcher(i % kTownBlocks, 7 - i / kTownBlocks * 2);
    for (int i = 0; i < kCars; ++i) car(i % kTownBlocks, (i / kTownBlocks) * 2);
  }

  glm::vec3 corner(int bx, int bz) const { return {roadLine(kTownBlocks, bx), 0.05f, roadLine(kTownBlocks, bz)}; }

  hd::SceneObject& point(const glm::vec3& at) {
    hd::SceneObject& p = *engine.createObject("Point");
    p.setTag("Path");
    p.transform().setPosition(at);
    auto box = p.addComponent<hd::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    box->center = {0, 1, 0};
    return p;
  }

  // A car round block (bx, bz), anticlockwise from its south-west corner.
  void car(int bx, int bz) {
    const std::vector<glm::vec3> corners{corner(bx, bz), corner(bx + 1, bz), corner(bx + 1, bz + 1), corner(bx, bz + 1),
                                         corner(bx, bz) + glm::vec3(0, 0, 6)};
    hd::ObjectRef o = engine.createObject("Car");
    o->setActive(false);
    o->transform().setPosition(corners[0]);
    hd::NavAgent& agent = *o->addComponent<hd::NavAgent>();
    agent.speed = 8;
    agent.radius = 1.2f;
    auto body = o->addComponent<hd::BoxCollider>();
    body->size = {1.8f, 1.3f, 4};
    body->center = {0, 0.75f, 0};
    auto front = o->addComponent<hd::BoxCollider>();
    front->isTrigger = true;
    front->size = {1.8f, 1.4f, 2.4f};
    front->center = {0, 0.75f, 3.2f};
    if (game) {
      auto vehicle = o->addComponent<game::NavMeshVehicle>();
      vehicle->speed = 8;
      for (const glm::vec3& c : corners) vehicle->path.push_back(point(c).ref());
      vehicle->path.push_back(engine.createObject("End"));
    } else {
      for (const glm::vec3& c : corners) point(c);
      auto cycler = o->addComponent<PointCycler>();
      cycler->agent = &agent;
      cycler->points = corners;
      agent.setDestination(corners[0]);
    }
    o->setActive(true);
  }

  // A watcher on a ring of three corners of block (bx, bz), with two targets hidden inside the block.
  void watcher(int bx, int bz) {
    const std::vector<glm::vec3> ring{corner(bx, bz + 1), corner(bx + 1, bz), corner(bx, bz)};
    std::vector<hd::SceneObject*> points;
    for (const glm::vec3& c : ring) points.push_back(&point(c));
    for (size_t i = 0; game && i < 3; ++i) {
      auto w = points[i]->addComponent<game::NextDestination>();
      w->nextPoint = points[(i + 1) % 3]->ref();
      w->prevPoint = points[(i + 2) % 3]->ref();
    }
    for (int t = 0; t < 2; ++t) {
      hd::SceneObject& target = *engine.createObject("Pedestrian");
      target.setTag("Player");
      target.setLayer(kTargetLayer);
      target.transform().setPosition(corner(bx, bz) + glm::vec3(5.5f + 3 * t, 0, 5.5f + 6 * t));
      target.addComponent<hd::SphereCollider>()->radius = 0.4f;
      target.addComponent<hd::RigidBody>()->isKinematic = true;
    }
    hd::ObjectRef o = engine.createObject("Watcher");
    o->setActive(false);
    o->transform().setPosition(ring[2]);
    auto trigger = o->addComponent<hd::SphereCollider>();
    trigger->isTrigger = true;
    trigger->radius = 0.5f;
    trigger->center = {0, 0.9f, 0};
    hd::NavAgent& agent = *o->addComponent<hd::NavAgent>();
    o->addComponent<hd::Animator>()->setControllerName("character");
    if (game) {
      auto t = o->addComponent<game::TeacherController>();
      t->target_Tags = "Player";
      t->walkSpeed = 2.5f;
      auto sight = o->addComponent<game::AgentSight>();
      sight->viewRadius = 12;
      sight->viewAngle = 360;  // every target in range is looked at, and the houses hide them
      sight->targetMask = 1 << kTargetLayer;
      sight->obstacleMask = 1;
    } else {
      agent.speed = 2.5f;
      auto cycler = o->addComponent<PointCycler>();
      cycler->agent = &agent;
      cycler->points = ring;
      agent.setDestination(ring[0]);
    }
    o->setActive(true);
  }
};

void townFrame(benchmark::State& state, bool game) {
  Town town(game);
  for (int i = 0; i < 180; ++i) town.engine.runFrame(kFrameSeconds);  // everyone under way
  for (auto _ : state) town.engine.runFrame(kFrameSeconds);
  hd::bench::setItemsPerIteration(state, 1);
}

void gameFrame(benchmark::State& state) { townFrame(state, true); }
void plainFrame(benchmark::State& state) { townFrame(state, false); }

}  // namespace

BENCHMARK(gameFrame)
    ->Name("Actors/TownFrame")
    ->Arg(kCars + kWatchers)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", hd::bench::minimum);
BENCHMARK(plainFrame)
    ->Name("Actors/TownFramePlain")
    ->Arg(kCars + kWatchers)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", hd::bench::minimum);
