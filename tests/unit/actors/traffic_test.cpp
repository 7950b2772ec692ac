// Traffic cars: the route rule on five points and on two, goForward held back, and the hold while the
// player stands in front of the car (its trigger volume) or touches it.
#include <gtest/gtest.h>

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
  t.floor();
  t.route(5, 10.0f);
  t.makeCar();
  t.frames(60);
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

TEST(TrafficHold, AContactEndingWhileThePlayerIsStillInFrontReleasesTheCar) {
  Traffic t;
  t.floor();
  t.route(5, 10.0f);
  t.makeCar();
  t.frames(60);
  // The player against the car's body (a contact) and inside its front trigger.
  hd::SceneObject& player = t.player(t.where() + glm::vec3(0, 0.5f, 1.39f));
  t.frames(2);
  EXPECT_TRUE(t.car->Stop);
  // Stepping back out of contact but staying in front: the contact's end releases it.
  player.transform().setPosition(t.where() + glm::vec3(0, 0.5f, 2.5f));
  t.frames(2);
  EXPECT_FALSE(t.car->Stop);
}

}  // namespace
