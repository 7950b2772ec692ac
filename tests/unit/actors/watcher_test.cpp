// The watcher: its route over a ring of three waypoints, its cone of sight as a table of cases, the
// chase with its angry look, the stop beside the player and the capture event.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/text/number_format.h"

using actorstest::ActorWorld;

namespace {

TEST(Watcher, WalksTheRingOfThreeWaypointsInTheDesignedOrder) {
  ActorWorld w;
  w.floor();
  // A is found by "Path" first (created first); the watcher starts between the points.
  const std::vector<glm::vec3> at{{0, 0, 8}, {7, 0, -4}, {-7, 0, -4}};
  w.ring(at);
  auto teacher = w.watcher({0, 0, 0}, false, 8.0f);
  // Arrivals A, C, A, B, C, B, A, C, A: after the first arrival (at A) each one names the next.
  const std::vector<int> expected{2, 0, 1, 2, 1, 0, 2, 0};
  for (int i = 0; i < 60 * 40 && w.linesWith("Destination : ").size() < expected.size(); ++i) w.frames(1);
  const std::vector<std::string> destinations = w.linesWith("Destination : ");
  ASSERT_GE(destinations.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(destinations[i], "Destination : " + hd::formatVec3(at[static_cast<size_t>(expected[i])] + glm::vec3(0, 1, 0)))
        << "arrival " << i + 2;
  EXPECT_FALSE(teacher->isPlayer);
  EXPECT_FLOAT_EQ(teacher->navAgent->speed, 8.0f);
}

// One scan of a sensor at the origin facing +z with a 10-unit radius, against one target.
struct SightCase {
  const char* what;
  glm::vec3 target;
  float viewAngle;
  bool wall;             // a wall on the obstacle layer half way to the target
  bool before;           // the watcher's isPlayer before the scan
  bool seen;             // the target is in visibleTargets
  bool after;            // isPlayer after the scan
  bool caughtLine;       // "Player Caught, Level Failed" is written
};

class SightCone : public testing::TestWithParam<SightCase> {};

TEST_P(SightCone, DecidesWhatTheWatcherSees) {
  const SightCase& c = GetParam();
  ActorWorld w;
  w.floor();
  w.ring({{0, 0, -15}, {5, 0, -15}, {-5, 0, -15}});
  auto teacher = w.watcher({0, 0, 0}, true, 0.0f);  // standing still, facing +z
  auto sight = teacher->object().getComponent<game::AgentSight>();
  sight->viewAngle = c.viewAngle;
  w.player(c.target);
  // Sight runs from the watcher's feet, which the mesh puts a hair below the floor's top: the wall
  // reaches into the floor, as walls that block a watcher's view must.
  if (c.wall) w.box("Wall", c.target * 0.5f + glm::vec3(0, 0.9f, 0), {2, 2.2f, 0.2f}, actorstest::kWallLayer);
  w.frames(1);  // before the first timed scan (0.2 s)
  teacher->isPlayer = c.before;
  sight->FindVisibleTargets();
  EXPECT_EQ(sight->visibleTargets.size(), c.seen ? 1u : 0u);
  EXPECT_EQ(teacher->isPlayer, c.after);
  EXPECT_EQ(w.linesWith("Player Caught, Level Failed").size(), c.caughtLine ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SightCone,
    testing::Values(
        SightCase{"in front", {0, 0, 5}, 90, false, false, true, true, false},
        SightCase{"inside the angle, off to the side", {3, 0, 5}, 90, false, false, true, true, false},
        // Exactly half the view angle counts as outside the cone: the flag is lowered.
        SightCase{"at the edge of the angle", {5, 0, 0}, 180, false, true, false, false, false},
        SightCase{"just inside the edge", {5, 0, 0}, 180.01f, false, false, true, true, false},
        SightCase{"behind, inside the radius", {0, 0, -5}, 90, false, true, false, false, false},
        // Hidden behind a wall: nothing changes, whichever way the flag stood.
        SightCase{"behind a wall, flag down", {0, 0, 5}, 90, true, false, false, false, false},
        SightCase{"behind a wall, flag up", {0, 0, 5}, 90, true, true, false, true, false},
        SightCase{"behind a wall 0.5 away", {0, 0, 0.5f}, 90, true, false, false, false, true},
        SightCase{"out of range in front", {0, 0, 12}, 90, false, true, false, true, false},
        SightCase{"out of range, flag down", {0, 0, 12}, 90, false, false, false, false, false}),
    [](const testing::TestParamInfo<SightCase>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST(SightCone, ScansFiveTimesASecondFromTheFirstFifthOfASecond) {
  ActorWorld w;
  w.floor();
  w.ring({{0, 0, -15}, {5, 0, -15}, {-5, 0, -15}});
  auto teacher = w.watcher({0, 0, 0}, true, 0.0f);
  w.player({0, 0, 5});
  w.frames(11);  // 0.183 s: no scan yet
  EXPECT_FALSE(teacher->isPlayer);
  w.frames(2);
  EXPECT_TRUE(teacher->isPlayer);
}

TEST(SightCone, DirFromAngleAddsTheHeadingUnlessGlobal) {
  ActorWorld w;
  w.floor();
  w.ring({{0, 0, -15}, {5, 0, -15}, {-5, 0, -15}});
  auto teacher = w.watcher({0, 0, 0}, true);
  teacher->object().transform().setEulerAngles({0, 90, 0});
  auto sight = teacher->object().getComponent<game::AgentSight>();
  const glm::vec3 local = sight->DirFromAngle(0, false);
  EXPECT_NEAR(local.x, 1.0f, 1e-5f);
  EXPECT_NEAR(local.z, 0.0f, 1e-5f);
  const glm::vec3 global = sight->DirFromAngle(0, true);
  EXPECT_NEAR(global.z, 1.0f, 1e-5f);
}

TEST(Watcher, SeesThePlayerRunsAngryStopsBesideThemAndRaisesTheCaptureOnce) {
  ActorWorld w;
  w.floor();
  w.ring({{0, 0, -15}, {5, 0, -15}, {-5, 0, -15}});
  auto teacher = w.watcher({0, 0, 0}, true, 0.0f);  // standing still, facing +z
  // A counter bound as the scene loader binds {"call": "#gm.GameManager/LevelFailed"}.
  int captures = 0;
  hd::OperationInfo count{"Count", hd::ArgKind::None, [&](hd::Component&, const hd::ArgValue&) { ++captures; }};
  hd::Binding b;
  b.component = teacher;
  b.operation = &count;
  b.call = "#teacher.Counter/Count";
  teacher->DoActionOnTargetTigger.add(b);
  auto animator = teacher->object().getComponent<hd::Animator>();
  hd::SceneObject& player = w.player({0, 0, 6});

  w.frames(14);  // the first scan (frame 13) sees the player; the next frame chases
  ASSERT_TRUE(teacher->isPlayer);
  EXPECT_TRUE(animator->getBool("Angry")) << "angry at once, even 6 units away";
  EXPECT_TRUE(teacher->isPlayerCaught);
  EXPECT_FLOAT_EQ(teacher->navAgent->speed, 3.5f);
  EXPECT_EQ(w.linesWith("distance : ").size(), 1u);

  // The player steps out of the radius: the chase goes on to where they stand.
  player.transform().setPosition({0, 0, 13});
  w.frames(30);
  EXPECT_TRUE(teacher->isPlayer);
  EXPECT_NEAR(teacher->navAgent->destination().z, 13.0f, 0.3f);

  // It catches up: the capture is raised once, and it stands angry beside the player.
  for (int i = 0; i < 600 && captures == 0; ++i) w.frames(1);
  EXPECT_EQ(captures, 1);
  EXPECT_EQ(w.linesWith("Level failed").size(), 1u);
  w.frames(60);
  EXPECT_EQ(captures, 1);
  EXPECT_LE(glm::distance(teacher->object().transform().position(), player.transform().position()), 0.8f + 0.05f);
  EXPECT_FLOAT_EQ(teacher->navAgent->speed, 0.0f);
  EXPECT_TRUE(animator->getBool("Angry"));
}

TEST(Watcher, APlayerTouchingAPatrollingWatcherIsCaughtAllTheSame) {
  ActorWorld w;
  w.floor();
  w.ring({{0, 0, -15}, {5, 0, -15}, {-5, 0, -15}});
  auto teacher = w.watcher({0, 0, 0});  // no sight sensor: it never sees anyone
  int captures = 0;
  hd::OperationInfo count{"Count", hd::ArgKind::None, [&](hd::Component&, const hd::ArgValue&) { ++captures; }};
  hd::Binding b;
  b.component = teacher;
  b.operation = &count;
  b.call = "#teacher.Counter/Count";
  teacher->DoActionOnTargetTigger.add(b);
  w.frames(2);
  w.player(teacher->object().transform().position());
  w.frames(2);
  EXPECT_EQ(captures, 1);
  EXPECT_FALSE(teacher->isPlayer);
  EXPECT_FLOAT_EQ(teacher->navAgent->speed, 2.5f) << "the capture's run speed lasts until the next frame";
}

TEST(Waypoint, PassedByAChasingWatcherSendsEveryLaterRequestToThatWatcher) {
  ActorWorld w;
  w.floor();
  auto points = w.ring({{0, 0, -15}, {5, 0, -15}, {-5, 0, -15}});
  auto teacher = w.watcher({10, 0, 10});
  auto b = points[1]->getComponent<game::NextDestination>();
  EXPECT_EQ(b->GetDestination(), points[2]->ref());
  EXPECT_EQ(b->GetDestination(), points[0]->ref());
  teacher->isPlayer = true;
  teacher->object().transform().setPosition(points[1]->transform().position());
  w.frames(2);  // the next physics step
  EXPECT_TRUE(b->passedByChase());
  EXPECT_EQ(b->GetDestination(), teacher->objectRef());
  EXPECT_EQ(b->GetDestination(), teacher->objectRef());
}

}  // namespace
