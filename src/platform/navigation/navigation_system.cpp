#include "platform/navigation/navigation_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/scene/scene_build.h"

namespace hd {

namespace {

constexpr int kInitialCrowdCapacity = 128;
// dtCrowd's "largest agent radius" only sizes its neighbour grid and its placement box; agents of any
// radius work.
constexpr float kCrowdRadiusHint = 1.0f;
constexpr int kQueryNodes = 2048;
// An agent this much past its stopping distance along its path counts as arrived.
constexpr float kArrivalTolerance = 0.01f;
// The crowd's end-of-path slowdown is divided out (see steeringSpeed) up to this many times the
// agent's speed, so that its obstacle avoidance never samples absurd velocities.
constexpr float kMaxSteerBoost = 4.0f;
// Slower than this (units per second) an agent does not turn its object.
constexpr float kTurnMinSpeed = 0.01f;
// The first box searched around a point for the nearest mesh point, half its edge in units; doubled
// until it holds the whole mesh.
constexpr float kFirstSearchHalfEdge = 0.5f;
constexpr int kMaxStraightPath = 256;

struct FreeDetour {
  void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  void operator()(dtCrowd* c) const { dtFreeCrowd(c); }
};

glm::vec3 toGlm(const float* v) { return {v[0], v[1], v[2]}; }

bool endInSight(const dtCrowdAgent& ag) {
  return ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
}

// Length of the straight path from the agent through the corners the crowd keeps.
float cornerPathLength(const dtCrowdAgent& ag) {
  float length = 0.0f;
  const float* from = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    length += dtVdist(from, &ag.cornerVerts[i * 3]);
    from = &ag.cornerVerts[i * 3];
  }
  return length;
}

// The agent's fields as the crowd can use them: a negative stopping distance or acceleration is 0.
float stoppingDistanceOf(const NavAgent& a) { return std::max(a.stoppingDistance, 0.0f); }
float accelerationOf(const NavAgent& a) { return std::max(a.acceleration, 0.0f); }

void stopDead(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
}

// The speed the crowd is told to steer at this frame: the agent's speed, or less where it must brake
// to stop at its stopping distance (v = sqrt(2 a d), a deceleration of exactly its acceleration).
float steeringSpeed(const dtCrowdAgent& ag, const NavAgent& a, bool travelling) {
  if (a.speed <= 0.0f) return 0.0f;
  if (!travelling || ag.targetState != DT_CROWDAGENT_TARGET_VALID || !endInSight(ag)) return a.speed;
  const float left = std::max(0.0f, cornerPathLength(ag) - stoppingDistanceOf(a));
  float desired = std::min(a.speed, std::sqrt(2.0f * accelerationOf(a) * left));
  // Within two radii of the path's end the crowd scales the speed it steers at by (2-D distance to
  // the end) / (2 radius), an arrival of its own; dividing it back out leaves braking to the above.
  const float slowRadius = 2.0f * std::max(a.radius, 0.0f);
  const float toEnd = dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]);
  if (toEnd < slowRadius) desired = std::min(desired * slowRadius / std::max(toEnd, 1e-4f), kMaxSteerBoost * a.speed);
  return desired;
}

// Whether the crowd should steer the agent round others this frame: only with other agents near (as
// of the crowd's last update) and not on the last stretch of its path (braking to stop). Detour's
// avoidance picks the best of a set of sampled velocities, never quite the desired one, so it would
// keep a lone agent from holding its speed and heading and an arriving one from settling on its
// point; walls are kept off by the mesh and the path anyway.
bool avoidsOthers(const dtCrowdAgent& ag, const NavAgent& a, bool travelling) {
  if (ag.nneis == 0) return false;
  if (!travelling || ag.targetState != DT_CROWDAGENT_TARGET_VALID || !endInSight(ag)) return true;
  const float braking = accelerationOf(a) > 0.0f ? a.speed * a.speed / (2.0f * accelerationOf(a)) : 0.0f;
  return cornerPathLength(ag) > stoppingDistanceOf(a) + 2.0f * a.radius + braking;
}

dtCrowdAgentParams crowdParams(const NavAgent& a, float maxSpeed, bool avoid) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.0f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = accelerationOf(a);
  p.maxSpeed = maxSpeed;
  const float reach = std::max(p.radius, 0.1f);
  p.collisionQueryRange = reach * 12.0f;
  p.pathOptimizationRange = reach * 30.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  if (avoid) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

// Turns the object about world up toward `velocity` by at most its angular speed over `dt`.
void turnToward(NavAgent& a, const glm::vec3& velocity, float dt) {
  if (std::hypot(velocity.x, velocity.z) < kTurnMinSpeed || dt <= 0.0f || a.angularSpeed <= 0.0f) return;
  Transform& t = a.object().transform();
  const glm::vec3 f = t.forward();
  if (std::hypot(f.x, f.z) < 1e-4f) return;  // facing straight up or down: no heading to turn
  const float delta = std::remainder(glm::degrees(std::atan2(velocity.x, velocity.z) - std::atan2(f.x, f.z)), 360.0f);
  const float maxStep = a.angularSpeed * dt;
  const float step = std::clamp(delta, -maxStep, maxStep);
  if (step != 0.0f) t.rotate(glm::vec3(0.0f, 1.0f, 0.0f), step);
}

}  // namespace

struct NavigationSystem::Impl {
  Impl(Engine& e, NavMeshSettings s) : engine(e), settings(s) {}

  Engine& engine;
  NavMeshSettings settings;
  std::shared_ptr<NavMesh> mesh;
  std::unique_ptr<dtNavMeshQuery, FreeDetour> query;
  std::unique_ptr<dtCrowd, FreeDetour> crowd;
  dtQueryFilter filter;
  int capacity = 0;
  int members = 0;                      // agents in the crowd
  std::vector<Ref<NavAgent>> agents;    // active agents, in the order they became active
  // The last mesh built and the geometry it was built from: loading the same scene again (or any
  // scene with the same walkable geometry) takes it instead of building it anew. Guarded because
  // scenes are prepared on the loading thread.
  std::mutex lastMutex;
  std::optional<NavGeometry> lastGeometry;
  std::shared_ptr<NavMesh> lastMesh;

  /// The mesh of `geometry`: the last one when the geometry is the same, else a new build.
  std::shared_ptr<NavMesh> meshFor(NavGeometry geometry, std::string& error);
  void install(std::shared_ptr<NavMesh> next);
  void makeCrowd(int agentCapacity);
  void grow();
  bool nearest(const glm::vec3& point, dtPolyRef& ref, glm::vec3& out) const;
  bool join(NavAgent& a, const glm::vec3& position);
  void leave(NavAgent& a);
  void retarget(NavAgent& a);
  void putObject(NavAgent& a, const glm::vec3& position);
};

std::shared_ptr<NavMesh> NavigationSystem::Impl::meshFor(NavGeometry geometry, std::string& error) {
  {
    std::lock_guard lock(lastMutex);
    if (lastGeometry && *lastGeometry == geometry) return lastMesh;
  }
  std::shared_ptr<NavMesh> built = buildNavMesh(geometry, settings, error);
  if (!error.empty()) return built;  // a failed build is tried again next time
  std::lock_guard lock(lastMutex);
  lastGeometry = std::move(geometry);
  lastMesh = built;
  return built;
}

void NavigationSystem::Impl::install(std::shared_ptr<NavMesh> next) {
  for (auto& r : agents)
    if (NavAgent* a = r.get()) a->crowdIndex_ = -1;
  members = 0;
  crowd.reset();
  query.reset();
  mesh = std::move(next);
  if (!mesh) return;
  query.reset(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(&mesh->detour(), kQueryNodes))) {
    engine.log().error("Navigation: Detour could not make a query for the mesh");
    query.reset();
    mesh.reset();
    return;
  }
  int cap = kInitialCrowdCapacity;
  while (cap < static_cast<int>(agents.size())) cap *= 2;
  makeCrowd(cap);
  if (!crowd) return;
  for (auto& r : agents)
    if (NavAgent* a = r.get(); a && a->enabled()) join(*a, a->object().transform().position());
}

void NavigationSystem::Impl::makeCrowd(int agentCapacity) {
  crowd.reset(dtAllocCrowd());
  if (!crowd || !crowd->init(agentCapacity, kCrowdRadiusHint, &mesh->detour())) {
    engine.log().error("Navigation: Detour could not make a crowd of {} agents", agentCapacity);
    crowd.reset();
    capacity = 0;
    return;
  }
  // Detour's "medium" avoidance: 5 directions on 2 rings, refined twice. "Good" (7, 2, 3) made a
  // frame of 100 agents walking a town cost 0.36 ms against 0.24.
  dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
  avoid.adaptiveDivs = 5;
  avoid.adaptiveRings = 2;
  avoid.adaptiveDepth = 2;
  crowd->setObstacleAvoidanceParams(0, &avoid);
  capacity = agentCapacity;
}

void NavigationSystem::Impl::grow() {
  struct Moving {
    NavAgent* agent;
    glm::vec3 position;
    glm::vec3 velocity;
  };
  std::vector<Moving> moving;
  for (auto& r : agents)
    if (NavAgent* a = r.get(); a && a->crowdIndex_ >= 0) {
      const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
      moving.push_back({a, toGlm(ag->npos), toGlm(ag->vel)});
      a->crowdIndex_ = -1;
    }
  members = 0;
  makeCrowd(capacity * 2);
  for (Moving& m : moving)
    if (join(*m.agent, m.position)) dtVcopy(crowd->getEditableAgent(m.agent->crowdIndex_)->vel, &m.velocity.x);
}

bool NavigationSystem::Impl::nearest(const glm::vec3& point, dtPolyRef& ref, glm::vec3& out) const {
  if (!query) return false;
  // Far enough to hold the whole mesh from `point`.
  const glm::vec3 reach = glm::max(glm::abs(point - mesh->min()), glm::abs(point - mesh->max()));
  const float limit = std::max({reach.x, reach.y, reach.z}) + 1.0f;
  ref = 0;
  for (float half = kFirstSearchHalfEdge; !ref; half *= 2.0f) {
    const float box[3] = {half, half, half};
    query->findNearestPoly(&point.x, box, &filter, &ref, &out.x);
    if (half > limit) break;
  }
  if (!ref) return false;
  // The first box that holds any polygon may not hold the nearest one; a cube as wide as the distance
  // to the point found does.
  const float d = glm::distance(point, out) * 1.01f + 0.01f;
  const float box[3] = {d, d, d};
  dtPolyRef closer = 0;
  glm::vec3 at;
  query->findNearestPoly(&point.x, box, &filter, &closer, &at.x);
  if (closer) {
    ref = closer;
    out = at;
  }
  return true;
}

void NavigationSystem::Impl::putObject(NavAgent& a, const glm::vec3& position) {
  Transform& t = a.object().transform();
  t.setPosition(position);
  a.lastWritten_ = t.position();
}

bool NavigationSystem::Impl::join(NavAgent& a, const glm::vec3& position) {
  if (!crowd) return false;
  dtPolyRef ref = 0;
  glm::vec3 at;
  if (!nearest(position, ref, at)) return false;
  if (members == capacity) {
    grow();
    if (!crowd) return false;
  }
  const dtCrowdAgentParams params = crowdParams(a, std::max(a.speed, 0.0f), false);
  const int index = crowd->addAgent(&at.x, &params);
  if (index < 0) return false;
  a.crowdIndex_ = index;
  ++members;
  putObject(a, at);
  if (a.travelling_) retarget(a);
  return true;
}

void NavigationSystem::Impl::leave(NavAgent& a) {
  if (a.crowdIndex_ < 0) return;
  crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  --members;
}

void NavigationSystem::Impl::retarget(NavAgent& a) {
  dtPolyRef ref = 0;
  glm::vec3 at;
  if (!nearest(a.requested_, ref, at)) return;
  a.target_ = at;
  crowd->requestMoveTarget(a.crowdIndex_, ref, &at.x);
}

NavigationSystem::NavigationSystem(Engine& engine, NavMeshSettings settings)
    : impl_(std::make_unique<Impl>(engine, settings)) {}

NavigationSystem::~NavigationSystem() = default;

const NavMesh* NavigationSystem::mesh() const { return impl_->mesh.get(); }

void NavigationSystem::rebuild() {
  const std::vector<SceneObject*>& objects = impl_->engine.order();
  std::string error;
  std::shared_ptr<NavMesh> built = impl_->meshFor(collectNavGeometry(objects), error);
  if (!error.empty()) impl_->engine.log().error("Navigation mesh couldn't be built: {}", error);
  impl_->install(std::move(built));
}

std::optional<glm::vec3> NavigationSystem::nearestPoint(const glm::vec3& point) const {
  dtPolyRef ref = 0;
  glm::vec3 at;
  if (!impl_->nearest(point, ref, at)) return std::nullopt;
  return at;
}

void NavigationSystem::advance() {
  Impl& m = *impl_;
  if (!m.crowd) return;  // no mesh: agents stay where they are
  const float dt = m.engine.time().deltaTime();  // game time: 0 at time scale 0
  for (auto& r : m.agents) {
    NavAgent* a = r.get();
    if (!a) continue;
    if (!a->enabled()) {
      m.leave(*a);
      continue;
    }
    const glm::vec3 at = a->object().transform().position();
    if (a->crowdIndex_ >= 0 && at != a->lastWritten_) m.leave(*a);  // moved directly: taken up there
    if (a->crowdIndex_ < 0 && !m.join(*a, at)) continue;
    dtCrowdAgent& ag = *m.crowd->getEditableAgent(a->crowdIndex_);
    if (a->speed <= 0.0f) stopDead(ag);
    const dtCrowdAgentParams params =
        crowdParams(*a, steeringSpeed(ag, *a, a->travelling_), avoidsOthers(ag, *a, a->travelling_));
    m.crowd->updateAgentParameters(a->crowdIndex_, &params);
  }
  if (!m.crowd || dt <= 0.0f) return;  // (a crowd that could not grow is gone)
  m.crowd->update(dt, nullptr);
  for (auto& r : m.agents) {
    NavAgent* a = r.get();
    if (!a || a->crowdIndex_ < 0) continue;
    dtCrowdAgent& ag = *m.crowd->getEditableAgent(a->crowdIndex_);
    if (a->travelling_ && ag.targetState == DT_CROWDAGENT_TARGET_VALID && endInSight(ag) &&
        cornerPathLength(ag) <= stoppingDistanceOf(*a) + kArrivalTolerance) {
      m.crowd->resetMoveTarget(a->crowdIndex_);
      stopDead(ag);
      a->travelling_ = false;
    }
    m.putObject(*a, toGlm(ag.npos));
    turnToward(*a, toGlm(ag.vel), dt);
  }
}

void NavigationSystem::prepareScene(SceneBuild& build) {
  std::vector<SceneObject*> objects;
  objects.reserve(build.objects.size());
  for (auto& o : build.objects) objects.push_back(o.get());
  std::string error;
  build.navMesh = impl_->meshFor(collectNavGeometry(objects), error);
  if (!error.empty())
    impl_->engine.log().error("Scene '{}': the navigation mesh couldn't be built: {}", build.sceneName, error);
}

void NavigationSystem::sceneAdopted(SceneBuild& build) { impl_->install(std::move(build.navMesh)); }

void NavigationSystem::agentActivated(NavAgent& agent) {
  impl_->agents.push_back(agent.ref<NavAgent>());
  if (impl_->crowd && agent.enabled()) impl_->join(agent, agent.object().transform().position());
}

void NavigationSystem::agentDeactivated(NavAgent& agent) {
  impl_->leave(agent);
  const SlotId id = agent.ref().id();
  std::erase_if(impl_->agents, [id](const Ref<NavAgent>& r) { return r.id() == id; });
}

void NavigationSystem::destinationSet(NavAgent& agent) {
  if (agent.crowdIndex_ >= 0) impl_->retarget(agent);
}

bool NavigationSystem::warp(NavAgent& agent, const glm::vec3& position) {
  Impl& m = *impl_;
  if (!m.crowd || !agent.enabled()) {
    agent.object().transform().setPosition(position);
    return false;
  }
  m.leave(agent);
  if (m.join(agent, position)) return true;
  agent.object().transform().setPosition(position);
  return false;
}

float NavigationSystem::remainingDistance(const NavAgent& agent) const {
  const Impl& m = *impl_;
  if (!agent.travelling_ || agent.crowdIndex_ < 0)
    return glm::distance(agent.object().transform().position(), agent.target_);
  const dtCrowdAgent& ag = *m.crowd->getAgent(agent.crowdIndex_);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return glm::distance(toGlm(ag.npos), agent.target_);
  if (endInSight(ag)) return cornerPathLength(ag);
  // The path runs on past the corners the crowd keeps: the whole straight path.
  float points[kMaxStraightPath * 3];
  int count = 0;
  const dtPathCorridor& corridor = ag.corridor;
  m.query->findStraightPath(ag.npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), points,
                            nullptr, nullptr, &count, kMaxStraightPath, 0);
  float length = 0.0f;
  const float* from = ag.npos;
  for (int i = 0; i < count; ++i) {
    length += dtVdist(from, &points[i * 3]);
    from = &points[i * 3];
  }
  return length;
}

glm::vec3 NavigationSystem::velocity(const NavAgent& agent) const {
  if (agent.crowdIndex_ < 0) return glm::vec3(0.0f);
  return toGlm(impl_->crowd->getAgent(agent.crowdIndex_)->vel);
}

void registerNavigationTypes() {
  TypeRegistry::instance()
      .add<NavAgent>("NavAgent")
      .field("speed", &NavAgent::speed)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("acceleration", &NavAgent::acceleration)
      .field("stoppingDistance", &NavAgent::stoppingDistance)
      .field("radius", &NavAgent::radius)
      .field("height", &NavAgent::height);
}

}  // namespace hd
