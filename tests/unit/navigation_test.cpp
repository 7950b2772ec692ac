// Navigation: the mesh built from walkable static geometry, and agents walking it at step 8, over tiny
// scenes made in code (a 20 x 20 floor whose top is y = 0, sometimes a wall across the middle).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "engine_fixture.h"
#include "platform/physics/collider.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_build.h"
#include "platform/core/standard_systems.h"
#include "scene_fixture.h"

using hdtest::TestEngine;
using testing::ElementsAre;

namespace {

// The floor's edges are at x, z = +-10; the mesh keeps the settings' agent radius (0.3) inside them.
constexpr float kFloorHalf = 10.0f;
// Read from the default settings rather than written as 0.3, so the distances expected below
// follow a change of the default.
constexpr float kMeshRadius = hd::NavMeshSettings{}.agentRadius;
// With a radius of 0.3 this is 9.7: a point asked for far beyond the floor, such as x = 15, is
// expected to come back at about x = 9.7.
constexpr float kMeshEdge = kFloorHalf - kMeshRadius;
// The walkable area stops this far from a wall's face: the radius, plus the rest of the cell the face
// is in (the wall's x = -0.5 lies in the cell [-0.6, -0.3]).
constexpr float kWallGap = 0.4f;
// Mesh edges lie on voxel edges (0.3 m) and simplified contours: within a cell or so of the exact place.
constexpr float kMeshSlack = hd::NavMeshSettings{}.cellSize + 0.05f;

// A component on an object in an engine or on a detached object of a build.
template <class T>
T& add(hd::SceneObject& o) {
  // The hook bits are worked out from T here, while the concrete type is still known. The object
  // owns the new component, so the reference returned lasts no longer than the component on it.
  return static_cast<T&>(o.addComponent(std::make_unique<T>(), hd::detail::hookBitsOf<T>(), nullptr));
}

// The centre is set on the object's transform and the collider takes the full size, not half
// extents: a centre at y = -0.5 with a height of 1 puts the top at y = 0. The collider is returned
// so that a caller can change it before a mesh is built.
hd::BoxCollider& addBox(hd::SceneObject& o, const glm::vec3& center, const glm::vec3& size) {
  o.transform().setPosition(center);
  hd::BoxCollider& box = add<hd::BoxCollider>(o);
  box.size = size;
  return box;
}

// The arguments are x then z, so facing +z is 0, facing +x is 90 and facing -x is -90 degrees.
float yawOf(const hd::SceneObject& o) {
  const glm::vec3 f = o.transform().forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

// An engine with a navigation system, which the engine owns and `nav` only refers to. Adding a
// floor or a wall does not touch the mesh: a test places its geometry first, then calls
// nav.rebuild(), and mostly creates its agents after that so they start on the mesh.
struct Nav : TestEngine {
  hd::NavigationSystem& nav;

  // The TestEngine base is constructed before this member, so `engine` is ready to take the
  // system. The downcast holds because the system handed over one call earlier is a
  // NavigationSystem.
  Nav() : nav(static_cast<hd::NavigationSystem&>(engine.addSystem(std::make_unique<hd::NavigationSystem>(engine)))) {}

  // A slab 20 x 1 x 20 centred half a metre down, which puts its walkable top at y = 0.
  void floor() { addBox(*engine.createObject("Floor"), {0, -0.5f, 0}, {2 * kFloorHalf, 1, 2 * kFloorHalf}); }
  // A wall along z from -6 to 6 at x in [-0.5, 0.5], 2 high: a walk from x < 0 to x > 0 goes round it.
  void wall() { addBox(*engine.createObject("Wall"), {0, 1, 0}, {1, 2, 12}); }
  // The distance in the ground plane to the wall's 1 x 12 footprint, 0 inside it; height is
  // ignored. For p = (2, 0, 7) the parts are 1.5 and 1, which gives about 1.8.
  static float distanceToWall(const glm::vec3& p) {
    return glm::length(glm::vec2(std::max(std::abs(p.x) - 0.5f, 0.0f), std::max(std::abs(p.z) - 6.0f, 0.0f)));
  }
  // The position is set before the component is added, so the agent joins the mesh, if there is
  // one, at `at` and not at the origin. Joining may shift it slightly: a test that compares
  // positions exactly reads where() afterwards instead of reusing `at`.
  hd::NavAgent& agent(const glm::vec3& at, const char* name = "Agent") {
    hd::ObjectRef o = engine.createObject(name);
    o->transform().setPosition(at);
    return *o->addComponent<hd::NavAgent>();
  }
  glm::vec3 where(const hd::NavAgent& a) const { return a.object().transform().position(); }
  // Runs frames until the agent stands within its stopping distance of its destination, at most `limit`.
  void walk(hd::NavAgent& a, int limit) {
    // A frame runs before the check, since an agent just given a destination still has velocity 0.
    // Both conditions are needed: velocity alone is also 0 before the start, and distance alone is
    // met while still braking. Running out of frames is not reported here, so callers check the
    // position themselves.
    for (int i = 0; i < limit; ++i) {
      frames(1);
      if (glm::length(a.velocity()) == 0.0f && a.remainingDistance() <= a.stoppingDistance + 0.02f) return;
    }
  }
};

// --- Walking --------------------------------------------------------------------------------------

TEST(Navigation, AnAgentWalksRoundAWallAndStopsWithinItsStoppingDistance) {
  // Stopping distances as set, and as they act (a negative one is 0).
  for (auto [given, stopping] : {std::pair{0.0f, 0.0f}, {0.5f, 0.5f}, {2.0f, 2.0f}, {-1.0f, 0.0f}}) {
    // Each stopping distance gets its own engine, so nothing carries over from one trip to the
    // next; the trace names the value that failed.
    SCOPED_TRACE(given);
    Nav t;
    t.floor();
    t.wall();
    t.nav.rebuild();
    ASSERT_NE(t.nav.mesh(), nullptr);
    hd::NavAgent& a = t.agent({-5, 0, 0});
    a.stoppingDistance = given;
    const glm::vec3 goal{5, 0, 0};
    a.setDestination(goal);
    float widest = 0.0f;
    int frames = 0;
    // The first two frames run whatever the velocity, because the agent starts at rest and the
    // loop would otherwise end before it moved. After that the first standstill ends it, with 600
    // frames as the limit.
    for (; frames < 600 && (frames < 2 || glm::length(a.velocity()) > 0.0f); ++frames) {
      t.frames(1);
      const glm::vec3 p = t.where(a);
      widest = std::max(widest, std::abs(p.z));
      // Checked after every frame, not just at the end, so a path that cuts a corner of the wall
      // for a moment fails too.
      ASSERT_GT(t.distanceToWall(p), kMeshRadius - 0.01f) << "into the wall at frame " << frames;
    }
    // Round an end of the wall (at z = +-6; the mesh keeps its distance): about 16 m at 3.5 m/s.
    EXPECT_GT(widest, 6.0f);
    // 16 m at 3.5 m/s takes about 4.6 s; 6 s at 60 frames a second leaves room for speeding up,
    // turning and braking.
    EXPECT_LT(frames, 6 * 60) << "took too long";
    const float left = glm::distance(t.where(a), goal);
    EXPECT_LE(left, stopping + 0.02f);
    // For a stopping distance of 2 the agent must end between 1.9 and 2.02 m from the goal. For 0
    // this lower bound is below zero and holds by itself, so the upper bound does the work.
    EXPECT_GE(left, stopping - 0.1f) << "it brakes to stop at its stopping distance, not past it";
    EXPECT_LE(a.remainingDistance(), stopping + 0.02f);
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
    // Arrived, it stays.
    const glm::vec3 rest = t.where(a);
    // The comparison is exact: even a slow drift after arrival would fail.
    t.frames(30);
    EXPECT_EQ(t.where(a), rest);
  }
}

TEST(Navigation, AnAgentAcceleratesAtItsAccelerationUpToItsSpeed) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  hd::NavAgent& a = t.agent({-8, 0, 0});
  a.setDestination({8, 0, 0});
  t.frames(15);
  // 15 frames are a quarter of a second, so at the default acceleration of 8 the speed is 2 m/s,
  // still below the maximum.
  EXPECT_NEAR(glm::length(a.velocity()), 8.0f * 15 / 60, 0.01f);
  EXPECT_NEAR(a.velocity().z, 0.0f, 1e-4f);
  t.frames(45);
  // After a full second the acceleration alone would give 8 m/s; the default speed of 3.5 caps it.
  // The 16 m trip is long enough that braking has not begun.
  EXPECT_NEAR(glm::length(a.velocity()), 3.5f, 0.01f);
  a.speed = 1.0f;
  a.acceleration = 100.0f;
  // At an acceleration of 100 one frame can change the speed by about 1.67 m/s, so the drop from
  // 3.5 to 1 needs two frames.
  t.frames(2);
  EXPECT_NEAR(glm::length(a.velocity()), 1.0f, 0.01f) << "a field changed between frames applies at the next step 8";
}

TEST(Navigation, AnAgentTurnsItsObjectTowardItsVelocityAtItsAngularSpeed) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  hd::NavAgent& a = t.agent({5, 0, 0});
  ASSERT_NEAR(yawOf(a.object()), 0.0f, 1e-4f);  // facing +z
  a.setDestination({-5, 0, 0});                   // due -x: a yaw of -90
  t.frames(15);
  // The default 120 degrees a second is 2 degrees a frame, so after 15 frames the yaw is -30.
  EXPECT_NEAR(yawOf(a.object()), -15 * 120.0f / 60, 0.05f);
  t.frames(45);
  // 60 frames would be enough for 120 degrees; the turn must end at -90 and not run past it.
  EXPECT_NEAR(yawOf(a.object()), -90.0f, 0.05f);
  EXPECT_NEAR(t.where(a).y, 0.0f, 0.05f) << "turning is about the vertical axis only";
  EXPECT_NEAR(a.object().transform().up().y, 1.0f, 1e-5f);
}

TEST(Navigation, AtSpeedZeroAnAgentStandsStillAndGoesOnWhenTheSpeedReturns) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  hd::NavAgent& still = t.agent({-5, 0, -5}, "Still");
  still.speed = 0.0f;
  still.setDestination({5, 0, -5});
  const glm::vec3 placed = t.where(still);  // on the mesh, a hair below the floor's top
  EXPECT_LT(glm::distance(placed, glm::vec3(-5, 0, -5)), 0.01f);
  hd::NavAgent& walker = t.agent({-5, 0, 5}, "Walker");
  walker.setDestination({5, 0, 5});
  t.frames(60);
  // Compared with the place read after creation, since joining the mesh had already moved the
  // agent off the exact coordinates it was given.
  EXPECT_EQ(t.where(still), placed);
  EXPECT_EQ(still.velocity(), glm::vec3(0.0f));

  // Stopped mid-walk: the velocity reads 0 at once and the agent stays where it is.
  ASSERT_GT(glm::length(walker.velocity()), 3.0f);
  walker.speed = 0.0f;
  EXPECT_EQ(walker.velocity(), glm::vec3(0.0f));
  const glm::vec3 stoppedAt = t.where(walker);
  t.frames(30);
  EXPECT_EQ(t.where(walker), stoppedAt);
  // Standing still at speed 0 does not drop the trip: the destination is still there, which lets
  // the walk go on below without setting it again.
  EXPECT_EQ(walker.destination(), t.nav.nearestPoint({5, 0, 5}));

  walker.speed = 3.5f;
  t.walk(walker, 300);
  EXPECT_LT(glm::distance(t.where(walker), glm::vec3(5, 0, 5)), 0.02f);
}

TEST(Navigation, NothingMovesAtTimeScaleZero) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  hd::NavAgent& a = t.agent({-5, 0, 0});
  const glm::vec3 placed = t.where(a);
  a.setDestination({5, 0, 0});
  // Frames still run here, only the scaled time stands still. The first freeze comes before the
  // agent has taken a step, the second in the middle of its walk, where position, facing and
  // velocity must all stay exactly as they were.
  t.engine.setTimeScale(0.0);
  t.frames(30);
  EXPECT_EQ(t.where(a), placed);
  t.engine.setTimeScale(1.0);
  t.frames(30);
  const glm::vec3 frozenAt = t.where(a);
  const glm::quat frozenFacing = a.object().transform().rotation();
  const glm::vec3 frozenVelocity = a.velocity();
  ASSERT_GT(frozenAt.x, -5.0f);
  t.engine.setTimeScale(0.0);
  t.frames(30);
  EXPECT_EQ(t.where(a), frozenAt);
  EXPECT_EQ(a.object().transform().rotation(), frozenFacing);
  EXPECT_EQ(a.velocity(), frozenVelocity) << "time stands still; the agent is not stopped";
  t.engine.setTimeScale(1.0);
  t.walk(a, 300);
  EXPECT_LT(glm::distance(t.where(a), glm::vec3(5, 0, 0)), 0.02f);
}

// --- Destinations and positions ----------------------------------------------------------------

TEST(Navigation, ADestinationOffTheMeshTargetsTheNearestMeshPoint) {
  // `asked` is what setDestination gets; `nearest` is the mesh point expected in its place, within
  // kMeshSlack because the mesh's outline follows the voxels.
  struct Case {
    const char* what;
    glm::vec3 asked;
    glm::vec3 nearest;
  };
  // The point inside the wall is off the middle on purpose: from x = -0.1 the mesh edge at -0.9 is
  // 0.8 away and the one at 0.9 is 1.0 away, so only the left side can be the answer.
  const Case cases[] = {
      {"beyond the floor's edge", {15, 0, 3}, {kMeshEdge, 0, 3}},
      {"in the air", {-3, 5, 3}, {-3, 0, 3}},
      {"inside the wall", {-0.1f, 1, 2}, {-0.5f - kWallGap, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Nav t;
    t.floor();
    t.wall();
    t.nav.rebuild();
    hd::NavAgent& a = t.agent({-5, 0, -3});
    a.setDestination(c.asked);
    EXPECT_LT(glm::distance(a.destination(), c.nearest), kMeshSlack) << a.destination().x << ", " << a.destination().z;
    // The agent and the system must agree exactly, whereas the hand-computed point above is only
    // approximate.
    EXPECT_EQ(a.destination(), t.nav.nearestPoint(c.asked));
    t.walk(a, 600);
    EXPECT_LT(glm::distance(t.where(a), a.destination()), 0.02f);
  }
}

// The island spans x = 18 to 22 and the floor ends at 10, so both are on the mesh with no way
// between them.
TEST(Navigation, ADestinationItCannotReachTakesTheAgentAsNearAsItCanGet) {
  Nav t;
  t.floor();
  addBox(*t.engine.createObject("Island"), {20, -0.5f, 0}, {4, 1, 4});  // 8 m of nothing between
  t.nav.rebuild();
  hd::NavAgent& a = t.agent({-5, 0, 0});
  a.setDestination({20, 0, 0});
  EXPECT_LT(glm::distance(a.destination(), glm::vec3(20, 0, 0)), 0.01f) << "the island is on the mesh";
  // A fixed number of frames, because walk() could not end early here: the remaining distance
  // never comes down to the stopping distance.
  t.frames(300);
  EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
  EXPECT_NEAR(t.where(a).x, kMeshEdge, kMeshSlack) << "stopped at the floor's edge";
  // With no path to the end, the distance left is not that of the partial path, which would be
  // near 0 at the floor's edge, but about 20 - 9.7 = 10.3.
  EXPECT_NEAR(a.remainingDistance(), 20.0f - t.where(a).x, 0.01f) << "the straight distance to the island";
}

TEST(Navigation, MovingTheObjectDirectlyMovesTheAgentThereAndItStillArrives) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  hd::NavAgent& a = t.agent({-5, 0, -5});
  a.setDestination({5, 0, 5});
  t.frames(30);
  // Put in the air above another place: the agent is snapped onto the mesh there and replans.
  a.object().transform().setPosition({6, 3, -6});
  // One frame is enough for the agent to take up the new place. It may also take a first step in
  // that frame, at most 3.5 / 60 = 0.06 m, which the 0.1 m tolerance below covers.
  t.frames(1);
  const glm::vec3 p = t.where(a);
  EXPECT_NEAR(p.y, 0.0f, 0.05f);
  EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(6, -6)), 0.1f);
  EXPECT_EQ(a.destination(), t.nav.nearestPoint({5, 0, 5}));
  t.walk(a, 300);
  EXPECT_LT(glm::distance(t.where(a), glm::vec3(5, 0, 5)), 0.02f);
  EXPECT_LT(std::abs(t.where(a).x - 5.0f), 0.02f) << "it came from x = 6, not from where it started";

  // Moved after it arrived, it stays where it was put.
  a.object().transform().setPosition({-2, 0, 1});
  // The old destination is still 8 m away, but a trip that has ended is not taken up again by
  // moving the object.
  t.frames(60);
  EXPECT_LT(glm::distance(t.where(a), glm::vec3(-2, 0, 1)), 0.01f);
}

TEST(Navigation, WarpPlacesTheAgentAtOnceAndItsTripGoesOnFromThere) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  hd::NavAgent& a = t.agent({-5, 0, 0});
  a.setDestination({5, 0, 0});
  t.frames(30);
  // warp returns true when the agent ends up on the mesh. No frame runs before the checks, so both
  // the new place and the zero velocity must be in force when the call returns.
  ASSERT_TRUE(a.warp({20, 0, 4}));  // off the floor: the nearest mesh point
  EXPECT_LT(glm::distance(t.where(a), glm::vec3(kMeshEdge, 0, 4)), kMeshSlack);
  EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
  t.walk(a, 300);
  EXPECT_LT(glm::distance(t.where(a), glm::vec3(5, 0, 0)), 0.02f);
}

TEST(Navigation, WithoutAMeshAnAgentStaysPut) {
  Nav t;
  t.engine.createObject("Empty");
  t.nav.rebuild();  // nothing walkable: no mesh, no error
  EXPECT_EQ(t.nav.mesh(), nullptr);
  hd::NavAgent& a = t.agent({1, 2, 3});
  a.setDestination({5, 0, 5});
  t.frames(30);
  EXPECT_EQ(t.where(a), glm::vec3(1, 2, 3));
  EXPECT_FALSE(a.isOnMesh());
  EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
  // With no mesh to look up a nearest point on, the destination reads back just as it was given,
  // and the remaining distance is the straight line to it.
  EXPECT_EQ(a.destination(), glm::vec3(5, 0, 5));
  EXPECT_FLOAT_EQ(a.remainingDistance(), glm::distance(glm::vec3(1, 2, 3), glm::vec3(5, 0, 5)));
  // False says that the agent is not on a mesh, not that nothing happened: the object is still
  // moved to exactly the point asked for.
  EXPECT_FALSE(a.warp({2, 2, 2}));
  EXPECT_EQ(t.where(a), glm::vec3(2, 2, 2));

  // When a mesh comes, the agent gets onto it where it stands and takes up its destination.
  t.floor();
  // The rebuild itself puts waiting agents onto the new mesh; no frame runs before the check.
  t.nav.rebuild();
  EXPECT_TRUE(a.isOnMesh());
  EXPECT_NEAR(t.where(a).y, 0.0f, 0.05f);
  t.walk(a, 300);
  EXPECT_LT(glm::distance(t.where(a), glm::vec3(5, 0, 5)), 0.02f);
  EXPECT_TRUE(t.lines().empty());
}

// A plain TestEngine instead of Nav, so no system ever picks the agent up. Its methods must still
// answer: velocity 0 and the straight distance to the destination.
TEST(Navigation, AnAgentInAnEngineWithoutANavigationSystemDoesNothing) {
  TestEngine t;
  hd::ObjectRef o = t.engine.createObject("Agent");
  auto a = o->addComponent<hd::NavAgent>();
  a->setDestination({4, 0, 0});
  t.frames(10);
  EXPECT_EQ(o->transform().position(), glm::vec3(0.0f));
  EXPECT_EQ(a->velocity(), glm::vec3(0.0f));
  EXPECT_FLOAT_EQ(a->remainingDistance(), 4.0f);
}

TEST(Navigation, ADisabledOrDeactivatedAgentLeavesTheMeshAndRejoinsWhereItIs) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  hd::NavAgent& a = t.agent({-5, 0, 0});
  a.setDestination({5, 0, 0});
  t.frames(20);
  a.setEnabled(false);
  t.frames(1);
  EXPECT_FALSE(a.isOnMesh());
  const glm::vec3 held = t.where(a);
  t.frames(20);
  EXPECT_EQ(t.where(a), held);
  // Enabling the component and deactivating its object follow with no frame between them, and the
  // object is moved while inactive. Activation must therefore join the mesh at the new place, z =
  // 4, and not where the agent last walked.
  a.setEnabled(true);
  a.object().setActive(false);
  a.object().transform().setPosition({-5, 0, 4});
  a.object().setActive(true);
  EXPECT_TRUE(a.isOnMesh());
  t.walk(a, 300);
  EXPECT_LT(glm::distance(t.where(a), glm::vec3(5, 0, 0)), 0.02f);
}

TEST(Navigation, AgentsMeetingHeadOnPassEachOtherAndAllArrive) {
  Nav t;
  t.floor();
  t.nav.rebuild();
  // Two files of 10 (1.5 apart, agents 1 wide) walking into each other.
  std::vector<std::pair<hd::NavAgent*, glm::vec3>> walkers;
  // The westbound lanes lie 0.75 m from the eastbound ones, less than an agent's width of 1 m, so
  // agents that kept to their lanes would run into each other.
  for (int i = 0; i < 10; ++i) {
    const float z = -7.0f + 1.5f * static_cast<float>(i);
    hd::NavAgent& east = t.agent({-8, 0, z});
    east.setDestination({8, 0, z});
    walkers.emplace_back(&east, glm::vec3(8, 0, z));
    hd::NavAgent& west = t.agent({8, 0, z + 0.75f});
    west.setDestination({-8, 0, z + 0.75f});
    walkers.emplace_back(&west, glm::vec3(-8, 0, z + 0.75f));
  }
  float closest = 100.0f;
  for (int frame = 0; frame < 900; ++frame) {
    t.frames(1);
    // All 190 pairs are measured in each frame, since the closest approach is somewhere mid-walk
    // and would be missed by a check at the end.
    for (size_t i = 0; i < walkers.size(); ++i)
      for (size_t j = i + 1; j < walkers.size(); ++j)
        closest = std::min(closest, glm::distance(t.where(*walkers[i].first), t.where(*walkers[j].first)));
  }
  int arrived = 0;
  for (auto& [a, goal] : walkers) arrived += glm::distance(t.where(*a), goal) < 0.02f;
  EXPECT_EQ(arrived, 20);
  // Two agents of radius 0.5 touch at 1 m between centres; the bound allows 1 cm of overlap.
  EXPECT_GT(closest, 0.99f) << "agents of radius 0.5 keep clear of each other";
}

TEST(Navigation, TheCrowdGrowsToTakeEveryAgent) {
  Nav t;
  addBox(*t.engine.createObject("Plain"), {0, -0.5f, 0}, {80, 1, 80});
  t.nav.rebuild();
  // 300 agents 3 m apart, more than the 128 the crowd first holds; each steps 1 m along x.
  std::vector<hd::NavAgent*> agents;
  // Rows of 25 and 12 rows: x runs from -36 to 36 and z from -36 to -3, well inside the plain's
  // edges at 40. At 3 m apart the agents do not get in each other's way.
  for (int i = 0; i < 300; ++i) {
    const glm::vec3 at{-36.0f + 3.0f * static_cast<float>(i % 25), 0, -36.0f + 3.0f * static_cast<float>(i / 25)};
    hd::NavAgent& a = t.agent(at);
    a.setDestination(at + glm::vec3(1, 0, 0));
    agents.push_back(&a);
  }
  t.frames(120);
  int arrived = 0;
  // isOnMesh is part of the count so that an agent the crowd never took in cannot pass for one
  // that arrived.
  for (hd::NavAgent* a : agents) arrived += a->isOnMesh() && glm::distance(t.where(*a), a->destination()) < 0.02f;
  EXPECT_EQ(arrived, 300);
}

// --- What the mesh is built from --------------------------------------------------------------

TEST(NavigationGeometry, OnlySolidEnabledStaticCollidersOfActiveObjectsAreWalkable) {
  // Each case starts from the same walkable floor and `change` alters one thing, so the result can
  // only come from that change.
  struct Case {
    const char* what;
    std::function<void(hd::SceneBuild&, hd::SceneObject& floor, hd::BoxCollider&)> change;
    bool walkable;
  };
  const Case cases[] = {
      {"a plain floor", [](auto&, auto&, auto&) {}, true},
      {"a trigger", [](auto&, auto&, hd::BoxCollider& c) { c.isTrigger = true; }, false},
      {"a disabled collider", [](auto&, auto&, hd::BoxCollider& c) { c.setEnabled(false); }, false},
      {"an inactive object", [](auto&, hd::SceneObject& o, auto&) { o.setActive(false); }, false},
      {"under an inactive parent",
       [](hd::SceneBuild& b, hd::SceneObject& o, auto&) {
         // The floor's own active flag stays on; what must keep it out is the parent's state.
         hd::SceneObject& parent = b.create("Parent");
         parent.setActive(false);
         o.setParent(&parent);
       },
       false},
      {"on a rigid body", [](auto&, hd::SceneObject& o, auto&) { add<hd::RigidBody>(o); }, false},
      {"under an agent",
       [](hd::SceneBuild& b, hd::SceneObject& o, auto&) {
         hd::SceneObject& carrier = b.create("Carrier");
         add<hd::NavAgent>(carrier);
         o.setParent(&carrier);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A build without an engine: the geometry is collected from detached objects, as it is when a
    // scene is still being prepared.
    hd::SceneBuild b;
    hd::SceneObject& floor = b.create("Floor");
    hd::BoxCollider& box = addBox(floor, {0, -0.5f, 0}, {10, 1, 10});
    c.change(b, floor, box);
    std::vector<hd::SceneObject*> objects;
    // Plain pointers into objects the build owns, so `b` has to outlive their use.
    for (auto& o : b.objects) objects.push_back(o.get());
    std::string error;
    auto mesh = hd::buildNavMesh(hd::collectNavGeometry(objects), {}, error);
    EXPECT_EQ(mesh != nullptr, c.walkable);
    // The text stays empty even where no mesh comes back: a null mesh with no error means there
    // was nothing to walk on, and only a null mesh with a text is a failure.
    EXPECT_EQ(error, "");
  }
}

TEST(NavigationGeometry, BoxesKeepTheirTopsWalkableWhateverTheirTurnAndSpheresStandAsBoxes) {
  Nav t;
  // Upside down and scaled negatively: still a box whose top is walkable.
  hd::ObjectRef flipped = t.engine.createObject("Flipped");
  addBox(*flipped, {0, -0.5f, 0}, {8, 1, 8});
  // Turned over about x, the box's local bottom faces up. The box is symmetric, so its upper face
  // is still at y = 0, and the mirrored x scale must not turn that face's direction round.
  flipped->transform().setEulerAngles({180, 30, 0});
  flipped->transform().setLocalScale({-1, 1, 1});
  // A ball of radius 2 standing on nothing at x = 20: its bounding box's top is a 4 x 4 terrace at y = 7.
  hd::ObjectRef ball = t.engine.createObject("Ball");
  ball->transform().setPosition({20, 5, 0});
  ball->addComponent<hd::SphereCollider>()->radius = 2.0f;
  t.nav.rebuild();
  ASSERT_NE(t.nav.mesh(), nullptr);
  EXPECT_NEAR(t.nav.nearestPoint({0, 3, 0})->y, 0.0f, 0.05f);
  EXPECT_NEAR(t.nav.nearestPoint({20, 9, 0})->y, 7.0f, 0.05f);
  std::vector<hd::SceneObject*> objects = t.engine.order();
  // Two boxes for two colliders: the sphere has been collected as a box as well.
  EXPECT_EQ(hd::collectNavGeometry(objects).boxes.size(), 2u);
}

TEST(NavigationGeometry, ATiltedBoxIsWalkableUpToTheSlopeLimit) {
  // A 10 x 4 board tilted about z: at 20 degrees a ramp, at 60 a wall nobody walks on.
  for (float slope : {20.0f, 60.0f}) {
    SCOPED_TRACE(slope);
    Nav t;
    hd::ObjectRef board = t.engine.createObject("Board");
    addBox(*board, {0, 2, 0}, {10, 0.2f, 4});
    board->transform().setEulerAngles({0, 0, slope});
    t.nav.rebuild();
    // The steep board is the only geometry, so when it is refused there is no mesh at all and
    // nothing to probe.
    if (slope > 45.0f) {
      EXPECT_EQ(t.nav.mesh(), nullptr);
      continue;
    }
    ASSERT_NE(t.nav.mesh(), nullptr);
    // Its top surface: rises tan(20) per metre along x, 0.1 above the centre line.
    for (float x : {-3.0f, 0.0f, 3.0f}) {
      // The board is 0.2 thick; half of that, measured straight up on a slope, is 0.1 / cos(20) =
      // 0.106. At x = 3 the top is 2 + 1.092 + 0.106, about 3.2.
      const float top = 2.0f + x * std::tan(glm::radians(slope)) + 0.1f / std::cos(glm::radians(slope));
      const glm::vec3 p = *t.nav.nearestPoint({x, top + 0.5f, 0});
      EXPECT_NEAR(p.y, top, 2 * hd::NavMeshSettings{}.cellHeight) << "at x = " << x;
    }
  }
}

TEST(NavigationGeometry, ABoxTurnedAboutTheVerticalBlocksItsOwnFootprint) {
  Nav t;
  t.floor();
  // A 4 x 4 block turned 45 degrees: a diamond whose edges lie on |x| + |z| = 2.83.
  hd::ObjectRef block = t.engine.createObject("Block");
  addBox(*block, {0, 1, 0}, {4, 2, 4});
  block->transform().setEulerAngles({0, 45, 0});
  t.nav.rebuild();
  // Half the diagonal of the 4 x 4 footprint, where the corners come to lie on the axes.
  const float edge = 2.0f * std::sqrt(2.0f);
  for (const glm::vec3& free : {glm::vec3(3.5f, 0, 0), glm::vec3(2.2f, 0, 2.2f)}) {  // off a corner; off a face
    // The nearest point being the point itself shows that it is on the mesh, so the block takes no
    // more room than its turned footprint and the radius. Its unturned bounding square, 2.83 each
    // way, would swallow (2.2, 2.2).
    EXPECT_LT(glm::distance(*t.nav.nearestPoint(free), free), 0.01f) << free.x << ", " << free.z;
  }
  const glm::vec3 nearEdge = *t.nav.nearestPoint({1.5f, 0, 1.5f});  // 0.12 off a face: too close
  EXPECT_NEAR(nearEdge.y, 0.0f, 0.01f);
  // |x| + |z| less the edge, divided by the root of 2, is the distance at right angles to the
  // diamond's face. For the point asked it is 0.12; for the one returned it must be over 0.25.
  EXPECT_GT((std::abs(nearEdge.x) + std::abs(nearEdge.z) - edge) / std::sqrt(2.0f), 0.3f - 0.05f)
      << "kept an agent radius from the face";
  EXPECT_NEAR(t.nav.nearestPoint({0, 3, 0})->y, 2.0f, 0.01f) << "and its top is walkable";
}

TEST(NavigationGeometry, ADoorwayOf1_2MetresIsAlwaysOpenOneOf0_9OnlyWithItsSidesOnCellEdges) {
  struct Case {
    float width;
    float left;  // x of its left side; cell edges are at multiples of 0.3
    bool open;
  };
  // A cell the wall touches is blocked, and the radius takes one more cell from each side. 0.9 m
  // from x = 0 leaves three cells free and one walkable. From 0.1 to 1.0 only the two cells
  // between 0.3 and 0.9 are free, and none remains. 1.2 m from 0.1 or 0.15 leaves the three
  // between 0.3 and 1.2.
  for (const Case& c : {Case{0.9f, 0.0f, true}, Case{0.9f, 0.1f, false}, Case{1.2f, 0.1f, true},
                        Case{1.2f, 0.15f, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << " m from x = " << c.left);
    Nav t;
    t.floor();
    // A wall across the floor at z = 0 with the doorway in it.
    const float right = c.left + c.width;
    // Each part runs from its end of the floor to its side of the doorway, so there is no way
    // round. For a left side at 0.1 the left part is 10.1 m wide, centred at x = -4.95.
    addBox(*t.engine.createObject("WallLeft"), {(c.left - kFloorHalf) / 2, 1, 0}, {c.left + kFloorHalf, 2, 0.2f});
    addBox(*t.engine.createObject("WallRight"), {(right + kFloorHalf) / 2, 1, 0}, {kFloorHalf - right, 2, 0.2f});
    t.nav.rebuild();
    hd::NavAgent& a = t.agent({0, 0, -5});
    a.setDestination({0, 0, 5});
    t.walk(a, 300);
    // With the doorway closed the agent stays on the near side, so its z tells the two outcomes
    // apart.
    EXPECT_EQ(t.where(a).z > 4.9f, c.open);
  }
}

TEST(NavigationGeometry, BadSettingsAndGeometryTooLargeForTheGridAreErrorsNotMeshes) {
  hd::NavGeometry ground;
  // Here the last argument is half extents, unlike a BoxCollider's size: 1000 and 800 make the
  // 2000 x 1600 m of the message. 4096 cells of 0.3 m cover only about 1229 m.
  ground.addBox({0, -0.5f, 0}, glm::quat(1, 0, 0, 0), {1000, 0.5f, 800});
  std::string error;
  EXPECT_EQ(hd::buildNavMesh(ground, {}, error), nullptr);
  EXPECT_EQ(error, "the walkable geometry spans 2000 x 1600 m, more than 4096 x 4096 cells of 0.3 m");
  hd::NavMeshSettings coarse;
  coarse.cellSize = 0.0f;
  // The ground is still the one that is too large, so this message also shows that the settings
  // are checked before the size. The new text replaces the old one in `error`.
  EXPECT_EQ(hd::buildNavMesh(ground, coarse, error), nullptr);
  EXPECT_EQ(error, "cellSize must be above 0 (is 0)");
  hd::NavMeshSettings steep;
  steep.maxSlope = 90.0f;
  EXPECT_EQ(hd::buildNavMesh(ground, steep, error), nullptr);
  EXPECT_EQ(error, "maxSlope must be 0 to below 90 degrees (is 90)");
}

// --- Scenes --------------------------------------------------------------------------------------

struct NavScenes : Nav {
  // The scenes are added as functions that build their objects when loaded. Yard has a floor and
  // an agent, Void has nothing to walk on, and Huge is 2000 m long, too many cells for the grid.
  // No test calls rebuild() after loading them unless it is about rebuild() itself.
  NavScenes() {
    scenes->add("Yard", [](hd::SceneBuild& b) {
      addBox(b.create("Floor"), {0, -0.5f, 0}, {20, 1, 20});
      hd::SceneObject& walker = b.create("Walker");
      walker.transform().setPosition({-3, 0, 0});
      add<hd::NavAgent>(walker);
    });
    scenes->add("Void", [](hd::SceneBuild& b) { b.create("Nothing"); });
    scenes->add("Huge", [](hd::SceneBuild& b) { addBox(b.create("Plain"), {0, -0.5f, 0}, {2000, 1, 20}); });
  }
};

TEST(NavigationScenes, LoadingASceneBuildsItsMeshInThePrepareStage) {
  NavScenes t;
  t.scenes->add("Walled", [](hd::SceneBuild& b) {
    addBox(b.create("Floor"), {0, -0.5f, 0}, {20, 1, 20});
    addBox(b.create("Wall"), {0, 1, 0}, {1, 2, 12});
  });
  t.engine.scenes().loadNow("Yard");
  // Kept as an address, so that the checks during the next load can tell this very mesh from an
  // equal one.
  const hd::NavMesh* yard = t.nav.mesh();
  ASSERT_NE(yard, nullptr);
  auto walker = t.engine.find("Walker")->getComponent<hd::NavAgent>();
  EXPECT_TRUE(walker->isOnMesh()) << "the mesh is in before the scene's agents activate";

  // Stepped asynchronous load: stage 4 (prepare) builds the mesh; the running scene keeps its own
  // until the switch.
  auto load = t.engine.scenes().loadSceneAsync("Walled");
  // After five frames the load is complete but the switch has not happened; the sixth frame makes
  // it. The mesh must change with the scene, not when it is ready, or the running scene's agents
  // would walk on the next scene's mesh.
  t.frames(5);
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(t.nav.mesh(), yard);
  t.frames(1);
  EXPECT_EQ(t.engine.scenes().activeSceneName(), "Walled");
  ASSERT_NE(t.nav.mesh(), nullptr);
  // The origin is inside the wall and equally far from both sides, so either x = 0.9 or x = -0.9
  // is right; hence the absolute value.
  EXPECT_NEAR(std::abs(t.nav.nearestPoint({0, 0, 0})->x), 0.5f + kWallGap, kMeshSlack) << "the wall is in the new mesh";

  // A scene with nothing walkable takes the old mesh away with the old scene.
  t.engine.scenes().loadNow("Void");
  EXPECT_EQ(t.nav.mesh(), nullptr);
  EXPECT_TRUE(t.lines().empty());
}

TEST(NavigationScenes, TheSameWalkableGeometryLoadedAgainKeepsItsMeshAndAChangeBuildsANewOne) {
  NavScenes t;
  t.scenes->add("Yard with a crate", [](hd::SceneBuild& b) {
    addBox(b.create("Floor"), {0, -0.5f, 0}, {20, 1, 20});
    b.create("Crate");  // no collider: nothing walkable changes
  });
  t.scenes->add("Yard moved", [](hd::SceneBuild& b) { addBox(b.create("Floor"), {0, -0.5f, 0.5f}, {20, 1, 20}); });
  t.engine.scenes().loadNow("Yard");
  const hd::NavMesh* first = t.nav.mesh();
  ASSERT_NE(first, nullptr);
  t.engine.scenes().loadNow("Yard");
  // The same address means the mesh was reused, not built again with equal contents.
  EXPECT_EQ(t.nav.mesh(), first) << "the same scene again";
  EXPECT_TRUE(t.engine.find("Walker")->getComponent<hd::NavAgent>()->isOnMesh());
  t.engine.scenes().loadNow("Yard with a crate");
  EXPECT_EQ(t.nav.mesh(), first) << "another scene with the same walkable geometry";
  t.engine.scenes().loadNow("Yard moved");
  ASSERT_NE(t.nav.mesh(), nullptr);
  EXPECT_NE(t.nav.mesh(), first) << "the floor moved by half a metre";
  // The moved floor ends at z = 10.5, so its mesh ends at 10.2 instead of 9.7. The tolerance of
  // 0.35 is less than that half metre, so the old mesh could not pass here.
  EXPECT_NEAR(t.nav.nearestPoint({0, 0, 20})->z, 10.5f - kMeshRadius, kMeshSlack);
  t.engine.scenes().loadNow("Yard");
  EXPECT_NEAR(t.nav.nearestPoint({0, 0, 20})->z, kMeshEdge, kMeshSlack) << "back to the first floor";
}

TEST(NavigationScenes, AThreadedLoadBuildsTheMeshOnTheLoadingThread) {
  NavScenes t;
  // Set before the load begins, so that this load already uses the thread.
  t.engine.scenes().setLoadMode(hd::LoadMode::Threaded);
  auto load = t.engine.scenes().loadSceneAsync("Yard");
  // The loading thread needs real time, not frames, so each turn also sleeps for 1 ms. The loop
  // ends at the switch; 5000 turns keep a load that never finishes from hanging the test.
  for (int i = 0; i < 5000 && t.engine.scenes().activeSceneName() != "Yard"; ++i) {
    t.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(t.engine.scenes().activeSceneName(), "Yard");
  ASSERT_NE(t.nav.mesh(), nullptr);
  EXPECT_TRUE(t.engine.find("Walker")->getComponent<hd::NavAgent>()->isOnMesh());
}

TEST(NavigationScenes, AKeptAgentGoesOntoTheNextScenesMeshWhereItStandsAndKeepsItsDestination) {
  NavScenes t;
  t.engine.scenes().loadNow("Void");
  hd::NavAgent& kept = t.agent({4, 1, 4}, "Kept");
  // Without this the agent would go away with the scene at the next load, and `kept` would refer
  // to nothing.
  t.engine.keepAcrossLoads(kept.objectRef());
  kept.setDestination({-4, 0, -4});
  t.frames(10);
  EXPECT_EQ(t.where(kept), glm::vec3(4, 1, 4)) << "no mesh yet";
  t.engine.scenes().loadNow("Yard");
  // No frame has run since the load, so the switch itself put the agent on the mesh. The
  // destination was given while there was no mesh and is taken up only now.
  EXPECT_TRUE(kept.isOnMesh());
  EXPECT_NEAR(t.where(kept).y, 0.0f, 0.05f);
  t.walk(kept, 300);
  EXPECT_LT(glm::distance(t.where(kept), glm::vec3(-4, 0, -4)), 0.02f);
  // Into a scene without a mesh: it stands where it is.
  const glm::vec3 rest = t.where(kept);
  // Given while there still is a mesh, so the agent has somewhere to go; when the mesh goes, it
  // must stay put all the same.
  kept.setDestination({4, 0, 4});
  t.engine.scenes().loadNow("Void");
  EXPECT_FALSE(kept.isOnMesh());
  t.frames(30);
  EXPECT_EQ(t.where(kept), rest);
}

TEST(NavigationScenes, ASceneMeshIsMadeOfTheScenesObjectsAndARebuildOfEverythingInTheEngine) {
  NavScenes t;
  t.engine.scenes().loadNow("Void");
  hd::ObjectRef terrace = t.engine.createObject("Terrace");
  addBox(*terrace, {50, -0.5f, 0}, {10, 1, 10});
  t.engine.keepAcrossLoads(terrace);
  // Loaded again now that the terrace is kept: it survives the load but is not one of the new
  // scene's objects, so that scene still has no mesh.
  t.engine.scenes().loadNow("Void");
  EXPECT_EQ(t.nav.mesh(), nullptr) << "the loading thread sees only the scene's own objects";
  // A rebuild collects from all the engine's objects, the kept terrace among them.
  t.nav.rebuild();
  ASSERT_NE(t.nav.mesh(), nullptr);
  EXPECT_NEAR(t.nav.nearestPoint({50, 0, 0})->x, 50.0f, 0.01f);
}

TEST(NavigationScenes, AMeshThatCannotBeBuiltIsAnErrorLineAndTheSceneLoadsWithoutOne) {
  NavScenes t;
  t.engine.scenes().loadNow("Yard");
  EXPECT_TRUE(t.engine.scenes().loadNow("Huge"));
  // Yard's mesh was in use before: a failed build must not leave it behind under the new scene.
  EXPECT_EQ(t.nav.mesh(), nullptr);
  // F0 is the frame and E the level. Only the 2000 m side is too long, at about 6667 cells; the
  // message gives both sides.
  EXPECT_THAT(t.lines(), ElementsAre("F0 E Scene 'Huge': the navigation mesh couldn't be built: the walkable "
                                     "geometry spans 2000 x 20 m, more than 4096 x 4096 cells of 0.3 m"));
}

TEST(NavigationScenes, AnAgentAndAFloorReadFromASceneFile) {
  scenetest::TempContent content;
  content.write("config/app.json", R"({"identifier": "com.example.test", "allowedHosts": ["shop.example"],
                                         "marketWebBase": "https://shop.example/app/"})");
  content.write("audio/clips.json", R"({"clips": []})");
  std::filesystem::create_directories(content.root() / "animators");
  content.write("scenes/yard.json", R"({
    "scene": "Yard",
    "objects": [
      { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
        "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
      { "name": "Walker", "transform": { "position": [-4, 0, 0] },
        "components": [ { "type": "NavAgent", "speed": 2, "stoppingDistance": 1 } ] }
    ]
  })");
  // An engine set up by setUpEngine instead of the fixture, so the component types and the
  // navigation system come from the standard setup.
  hd::Engine engine;
  auto log = std::make_shared<hd::MemoryLogSink>();
  engine.log().addSink(log);
  hd::EngineSetup setup;
  setup.contentRoot = content.root();
  std::string error;
  ASSERT_TRUE(hd::setUpEngine(engine, std::move(setup), error)) << error;
  ASSERT_TRUE(engine.scenes().loadNow("Yard"));
  auto walker = engine.find("Walker")->getComponent<hd::NavAgent>();
  EXPECT_FLOAT_EQ(walker->speed, 2.0f);
  // Not given in the file, so it keeps the default.
  EXPECT_FLOAT_EQ(walker->angularSpeed, 120.0f);
  walker->setDestination({4, 0, 0});
  for (int i = 0; i < 300; ++i) engine.runFrame(1.0 / 60);
  // It stops its stopping distance of 1 m short of x = 4. The 7 m at 2 m/s take about 3.5 s of the
  // 5 s run.
  EXPECT_NEAR(walker->object().transform().position().x, 3.0f, 0.02f);
  // Any line in the log fails the test and is printed, so a warning about the scene's contents
  // does not go unnoticed.
  for (auto& line : log->lines()) ADD_FAILURE() << hd::formatLogLine(line);

  // The navigation system is the first system of step 8.
  std::vector<bool> isNav;
  // One flag for each system in the order they are held, so the list below checks both the place
  // of navigation and the number of systems; adding a system to the standard setup means extending
  // it.
  for (auto& s : engine.systems()) isNav.push_back(dynamic_cast<hd::NavigationSystem*>(s.get()) != nullptr);
  EXPECT_THAT(isNav, ElementsAre(false, true, false, false, false, false, false, false, false, false, false))
      << "physics, navigation, virtual input, UI, animation, audio, then the services' five stand-ins";
}

}  // namespace
