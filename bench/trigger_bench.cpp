// Trigger detection per physics step: N static trigger zones (spheres r 0.5 on a grid, spacing 2) and
// 100 moving spheres (r 0.5, 5 units/s, bouncing at the grid's edges). The physics system's step with
// movers that are trigger volumes moved by their transforms, as a navigation agent's are (the sensor
// pass and the diff against the previous step; Bullet's world is empty), against a plain uniform-grid
// overlap loop doing the same work. For reference, the same step with the movers as solid kinematic
// bodies, which Bullet's world steps too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench_summary.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_mover.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace {

constexpr int kMovers = 100;
constexpr float kRadius = 0.5f;
constexpr float kSpacing = 2.0f;
constexpr float kSpeed = 5.0f;
constexpr float kStep = 0.02f;

struct Motion {
  std::vector<glm::vec3> position, velocity;
  float extent = 0.0f;

  Motion(int zones) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zones))));
    extent = (side - 1) * kSpacing;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(0.0f, extent), angle(0.0f, 6.2831853f);
    for (int i = 0; i < kMovers; ++i) {
      position.push_back({at(rng), 0.0f, at(rng)});
      const float a = angle(rng);
      velocity.push_back(glm::vec3(std::sin(a), 0.0f, std::cos(a)) * kSpeed);
    }
  }
  void advance() {
    for (int i = 0; i < kMovers; ++i) {
      glm::vec3& p = position[i];
      glm::vec3& v = velocity[i];
      p += v * kStep;
      for (int axis : {0, 2}) {
        if (p[axis] < 0.0f) p[axis] = -p[axis], v[axis] = -v[axis];
        if (p[axis] > extent) p[axis] = 2 * extent - p[axis], v[axis] = -v[axis];
      }
    }
  }
};

std::vector<glm::vec3> zoneCentres(int zones) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zones))));
  std::vector<glm::vec3> out;
  for (int i = 0; i < zones; ++i) out.push_back({(i % side) * kSpacing, 0.0f, (i / side) * kSpacing});
  return out;
}

// Moves its object by its transform, as a navigation agent does.
class Drifter : public hd::Component, public hd::PhysicsMover {};

void physicsSystemStep(benchmark::State& state, bool bodies) {
  const int zones = static_cast<int>(state.range(0));
  hd::Engine engine;
  auto& physics = static_cast<hd::PhysicsSystem&>(engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine)));
  for (const glm::vec3& c : zoneCentres(zones)) {
    hd::SceneObject& z = *engine.createObject("Zone");
    z.transform().setPosition(c);
    auto col = z.addComponent<hd::SphereCollider>();
    col->radius = kRadius;
    col->isTrigger = true;
  }
  Motion motion(zones);
  std::vector<hd::SceneObject*> movers;
  for (int i = 0; i < kMovers; ++i) {
    hd::SceneObject& m = *engine.createObject("Mover");
    m.transform().setPosition(motion.position[i]);
    auto sphere = m.addComponent<hd::SphereCollider>();
    sphere->radius = kRadius;
    sphere->isTrigger = !bodies;
    if (bodies) m.addComponent<hd::RigidBody>()->isKinematic = true;
    else m.addComponent<Drifter>();
    movers.push_back(&m);
  }
  physics.physicsStep(kStep);
  for (auto _ : state) {
    motion.advance();
    for (int i = 0; i < kMovers; ++i) movers[i]->transform().setPosition(motion.position[i]);
    physics.physicsStep(kStep);
  }
  hd::bench::setItemsPerIteration(state, 1);
}

// The baseline: zones bucketed in a uniform grid of cells one spacing wide; each mover looks at the
// cells its bounds cover, tests sphere against sphere, and diffs its sorted overlap list against the
// previous step's.
void plainGridStep(benchmark::State& state) {
  const int zones = static_cast<int>(state.range(0));
  const std::vector<glm::vec3> centres = zoneCentres(zones);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(zones))));
  const int cells = side + 1;
  std::vector<std::vector<int>> grid(static_cast<size_t>(cells) * cells);
  auto cellOf = [&](float v) { return std::clamp(static_cast<int>(std::floor(v / kSpacing + 0.5f)), 0, cells - 1); };
  for (int i = 0; i < zones; ++i) grid[cellOf(centres[i].z) * cells + cellOf(centres[i].x)].push_back(i);
  Motion motion(zones);
  std::vector<std::vector<int>> previous(kMovers), current(kMovers);
  int64_t changes = 0;
  for (auto _ : state) {
    motion.advance();
    for (int m = 0; m < kMovers; ++m) {
      const glm::vec3& p = motion.position[m];
      std::vector<int>& now = current[m];
      now.clear();
      for (int cz = cellOf(p.z - 2 * kRadius); cz <= cellOf(p.z + 2 * kRadius); ++cz)
        for (int cx = cellOf(p.x - 2 * kRadius); cx <= cellOf(p.x + 2 * kRadius); ++cx)
          for (int z : grid[cz * cells + cx])
            if (glm::length(centres[z] - p) <= 2 * kRadius) now.push_back(z);
      std::sort(now.begin(), now.end());
      std::vector<int>& old = previous[m];
      size_t i = 0, j = 0;
      while (i < old.size() || j < now.size()) {
        if (j == now.size() || (i < old.size() && old[i] < now[j])) ++i, ++changes;
        else if (i == old.size() || now[j] < old[i]) ++j, ++changes;
        else ++i, ++j;
      }
      old.swap(now);
    }
  }
  benchmark::DoNotOptimize(changes);
  hd::bench::setItemsPerIteration(state, 1);
}

void zoneCounts(benchmark::internal::Benchmark* b) {
  b->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", hd::bench::minimum);
}

}  // namespace

BENCHMARK_CAPTURE(physicsSystemStep, triggers, false)->Name("TriggerStep/Physics")->Apply(zoneCounts);
BENCHMARK_CAPTURE(physicsSystemStep, bodies, true)->Name("TriggerStep/PhysicsKinematicBodies")->Apply(zoneCounts);
BENCHMARK(plainGridStep)->Name("TriggerStep/PlainGrid")->Apply(zoneCounts);
