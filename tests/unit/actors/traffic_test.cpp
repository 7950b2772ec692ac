// Traffic cars: the route rule on five points and on two, a loop driven on from its end, goForward
// held back, and the hold while a player's body stands in front of the car (inside its trigger volume)
// or touches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "actor_world.h"
#include "actors/nav_mesh_vehicle.h"
#include "platform/core/scene_object.h"

using actorstest::ActorWorld;

namespace {

struct Traffic : ActorWorld {
  std::vector<hd::SceneObject*> points;
  hd::Ref<game::NavMeshVehicle> car;

  /// Route points along +z every `spacing` units from z = -16.
  void route(int n, float spacing = 8.0f) {
    for (int i = 0; i < n; ++i) points.push_back(&point("P" + std::to_string(i), {0, 0, -16 + spacing * i}, 1.0f));
  }
  /// A car with a small trigger in front (z 1 to 3) and a solid body.
  void makeCar(int start = 0, bool goForward = true) {
    hd::ObjectRef o = engine.createObject("Car");
    o->setActive(false);
    o->addComponent<hd::NavAgent>()->acceleration = 50.0f;
    auto body = o->addComponent<hd::BoxCollider>();
    body->size = {1.6f, 1.2f, 2.0f};
    body->center = {0, 0.6f, 0};
    auto front = o->addComponent<hd::BoxCollider>();
    front->isTrigger = true;
    front->size = {1.6f, 1.2f, 2.0f};
    front->center = {0, 0.6f, 2.0f};
    car = o->addComponent<game::NavMeshVehicle>();
    car->speed = 6.0f;
    for (auto* p : points) car->path.push_back(p->ref());
    car->startIndex = start;
    car->goForward = goForward;
    o->setActive(true);
  }
  /// On a floor, a car a second along a five-point route 10 units apart (past its first point).
  void carUnderWay() {
    floor();
    route(5, 10.0f);
    makeCar();
    frames(60);
  }
  glm::vec3 where() const { return car->object().transform().position(); }
  /// Frames until the car heads for `index` (or `limit` frames); the indices it headed for meanwhile.
  std::vector<int> headingsUntil(int index, int limit) {
    std::vector<int> seen{car->currentIndex};
    for (int i = 0; i < limit && !(car->currentIndex == index && seen.size() > 1); ++i) {
      frames(1);
      if (car->currentIndex != seen.back()) seen.push_back(car->currentIndex);
    }
    return seen;
  }
};

TEST(TrafficRoute, FivePointsDriveToPointThreeThenStartAgainFromPointZero) {
  Traffic t;
  t.floor();
  t.route(5);
  t.makeCar();
  EXPECT_NEAR(t.where().z, -16.0f, 0.05f) << "put on its start point on creation";
  // It moves on from the point it stands on (its trigger reports it as entered), heads for 1, 2, 3;
  // entering 3 puts it back on 0, which starts it again.
  EXPECT_EQ(t.headingsUntil(0, 60 * 20), (std::vector<int>{0, 1, 2, 3, 0}));
  EXPECT_NEAR(t.where().z, -16.0f, 0.3f) << "back on point 0 at once";
  EXPECT_EQ(t.headingsUntil(1, 60), (std::vector<int>{0, 1}));
}

TEST(TrafficRoute, ALoopDrivesOnFromItsEndToItsStartInsteadOfJumping) {
  // A ring of four corners and a point on the way back, short of the first, then the end marker (a
  // plain object there).
  Traffic t;
  t.floor();
  for (glm::vec3 at : {glm::vec3{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, {-10, 0, 0}})
    t.points.push_back(&t.point("P" + std::to_string(t.points.size()), at, 1.0f));
  hd::ObjectRef end = t.engine.createObject("End");
  end->setTag("Path");
  t.points.push_back(end.get());
  t.makeCar();
  t.car->loop = true;
  std::vector<int> seen{t.car->currentIndex};
  float longestStep = 0.0f;
  glm::vec3 last = t.where();
  for (int i = 0; i < 60 * 40 && seen.size() < 8; ++i) {
    t.frames(1);
    longestStep = std::max(longestStep, glm::length(t.where() - last));
    last = t.where();
    if (t.car->currentIndex != seen.back()) seen.push_back(t.car->currentIndex);
  }
  // Round the ring, then from the point on the way back on to the first corner and round again.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2}));
  EXPECT_LT(longestStep, 6.0f / 60.0f * 1.5f) << "no frame moves the car further than it drives";
}

TEST(TrafficRoute, TwoPointsNeverLeavePointZero) {
  Traffic t;
  t.floor();
  t.route(2);
  t.makeCar();
  t.frames(120);
  EXPECT_EQ(t.car->currentIndex, 0);
  EXPECT_NEAR(t.where().z, -16.0f, 0.3f);
}

TEST(TrafficRoute, GoForwardFalseStaysOnItsPoint) {
  Traffic t;
  t.floor();
  t.route(5);
  t.makeCar(1, false);
  t.frames(120);
  EXPECT_EQ(t.car->currentIndex, 1);
  EXPECT_NEAR(t.where().z, -8.0f, 0.3f);
}

TEST(TrafficRoute, AnEmptyRouteIsOneErrorAndTheCarStays) {
  Traffic t;
  t.floor();
  t.makeCar();
  t.frames(5);
  EXPECT_EQ(t.linesWith("the route has no point 0").size(), 1u);
}

TEST(TrafficHold, APlayerInFrontHoldsTheCarUntilTheyLeave) {
  Traffic t;
  t.carUnderWay();
  ASSERT_GT(t.car->currentIndex, 0);
  hd::SceneObject& player = t.player(t.where() + glm::vec3(0, 0.5f, 2.5f));
  t.frames(2);
  EXPECT_TRUE(t.car->Stop);
  t.frames(1);
  EXPECT_FLOAT_EQ(t.car->object().getComponent<hd::NavAgent>()->speed, 0.0f);
  const glm::vec3 held = t.where();
  t.frames(30);
  EXPECT_NEAR(glm::distance(t.where(), held), 0.0f, 0.01f);
  player.transform().setPosition({10, 0.5f, 0});
  t.frames(2);
  EXPECT_FALSE(t.car->Stop);
  t.frames(10);
  EXPECT_GT(t.where().z, held.z + 0.2f) << "it drives on";
}

// The hold follows what stands in front of the car or touches it, whatever the order the pairs begin
// and end in: a player's own wide trigger volume reaching the car (a car parked beside the lane) holds
// nothing, and a held car drives on once nobody's body is in its way any more.
TEST(TrafficHold, HeldWhileAPlayersBodyIsInFrontOrTouchingAndOnlyThen) {
  struct Case {
    const char* name;
    /// Puts players round the car (driving +z, its sensor z 1 to 3 ahead of its middle).
    std::function<void(Traffic&, glm::vec3 at)> place;
    bool heldThen;
    /// Then changes what stands there.
    std::function<void(Traffic&, glm::vec3 at)> change;
    bool heldAfter;
  };
  auto parkedCar = [](Traffic& t, glm::vec3 at) -> hd::SceneObject& {
    // A player's car standing beside the lane: a solid body clear of the traffic car, and the wide
    // enter/exit trigger volume round it that reaches over the lane.
    hd::SceneObject& car = t.box("ParkedCar", at, {1.8f, 1.2f, 4.2f});
    car.setTag("Player");
    car.addComponent<hd::RigidBody>()->isKinematic = true;
    auto volume = car.addComponent<hd::BoxCollider>();
    volume->isTrigger = true;
    volume->size = {5.2f, 2.0f, 6.6f};
    return car;
  };
  const Case cases[] = {
      {"a car parked beside the lane, its volume over the car", [&](Traffic& t, glm::vec3 at) { parkedCar(t, at + glm::vec3(2.4f, 0.6f, 2.5f)); },
       false, [](Traffic&, glm::vec3) {}, false},
      {"a car parked beside the lane pulls out in front",
       [&](Traffic& t, glm::vec3 at) { parkedCar(t, at + glm::vec3(2.4f, 0.6f, 3.0f)); }, false,
       [](Traffic& t, glm::vec3 at) { t.engine.find("ParkedCar")->transform().setPosition(at + glm::vec3(0.3f, 0.6f, 4.5f)); }, true},
      {"the player in front switched off (gone into a car)", [](Traffic& t, glm::vec3 at) { t.player(at + glm::vec3(0, 0.5f, 2.5f)); }, true,
       [](Traffic& t, glm::vec3) { t.engine.find("Player")->setActive(false); }, false},
      {"one of two players in front steps away", [](Traffic& t, glm::vec3 at) {
         t.player(at + glm::vec3(-0.4f, 0.5f, 2.5f)).setName("First");
         t.player(at + glm::vec3(0.4f, 0.5f, 2.0f)).setName("Second");
       }, true, [](Traffic& t, glm::vec3) { t.engine.find("First")->transform().setPosition({10, 0.5f, 0}); }, true},
      {"touching and in front, steps back out of contact", [](Traffic& t, glm::vec3 at) { t.player(at + glm::vec3(0, 0.5f, 1.39f)); }, true,
       [](Traffic& t, glm::vec3 at) { t.engine.find("Player")->transform().setPosition(at + glm::vec3(0, 0.5f, 2.5f)); }, true},
      {"touching from the side, steps away", [](Traffic& t, glm::vec3 at) { t.player(at + glm::vec3(1.19f, 0.5f, 0)); }, true,
       [](Traffic& t, glm::vec3) { t.engine.find("Player")->transform().setPosition({10, 0.5f, 0}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Traffic t;
    t.carUnderWay();
    ASSERT_GT(t.car->currentIndex, 0);
    // The car stopped where it is (speed 0 from the next frame), so the players stand where meant.
    t.car->speed = 0.0f;
    t.frames(2);
    const glm::vec3 at = t.where();
    c.place(t, at);
    t.frames(2);
    EXPECT_EQ(t.car->Stop, c.heldThen) << "placed";
    c.change(t, at);
    t.frames(2);
    EXPECT_EQ(t.car->Stop, c.heldAfter) << "changed";
  }
}

TEST(TrafficHold, AReleasedCarDrivesPastACarParkedBesideTheLane) {
  Traffic t;
  t.floor();
  t.route(5, 10.0f);
  hd::SceneObject& parked = t.box("ParkedCar", {2.4f, 0.6f, 0}, {1.8f, 1.2f, 4.2f});
  parked.setTag("Player");
  parked.addComponent<hd::RigidBody>()->isKinematic = true;
  auto volume = parked.addComponent<hd::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {5.2f, 2.0f, 6.6f};
  t.makeCar();
  // From z -16 past the parked car at z 0 to point 3 (z 14) and round again: never held.
  bool everHeld = false;
  std::vector<int> seen{t.car->currentIndex};
  for (int i = 0; i < 60 * 12 && !(seen.size() > 1 && t.car->currentIndex == 0); ++i) {
    t.frames(1);
    everHeld = everHeld || t.car->Stop;
    if (t.car->currentIndex != seen.back()) seen.push_back(t.car->currentIndex);
  }
  EXPECT_FALSE(everHeld);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0})) << "round its route";
}

}  // namespace
