/*
 * Drives a simulated car, and a camera that follows it, frame by frame and compares speed,
 * position and heading with bounds. Each test builds a world of its own, so no physics state
 * passes from one test to the next. Input given to the controller stays in force until it is
 * changed, but throttle moves the car only once the engine has been started and its start-up delay
 * has run out. The usual order is therefore to set the input, start the engine, run frames and
 * then read the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/view/camera.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/character_controller.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/core/type_registry.h"

namespace {

using hd::CarController;
using hd::ObjectRef;
using hd::Ref;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSecond = 60;  // frames

// A car of 1200 kg at the origin, facing +z, on a large floor whose top is at y = 0, its engine off.
// It is left a second to settle on its springs.
struct Road {
  // Declared first, so it is destroyed last, after the references below that point into its world.
  hd::Engine engine;
  ObjectRef car;
  Ref<hd::RigidBody> body;
  Ref<CarController> controller;

  Road() {
    engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
    ObjectRef floor = engine.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<hd::BoxCollider>()->size = {600, 1, 600};
    car = engine.createObject("Car");
    car->transform().setPosition({0, 0.1f, 0});
    auto shell = car->addComponent<hd::BoxCollider>();
    shell->size = {1.8f, 0.9f, 4.2f};
    // The shell spans 0.4 to 1.3 above the car's origin (0.85 plus or minus 0.45), which leaves
    // room for the wheels under it.
    shell->center = {0, 0.85f, 0};
    body = car->addComponent<hd::RigidBody>();
    body->mass = 1200;
    controller = car->addComponent<CarController>();
    frames(kSecond);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  glm::vec3 at() const { return car->transform().position(); }
  // Starts the engine and waits out its start-up delay.
  void startAndWait() {
    controller->startEngine();
    frames(kSecond);
    // ASSERT needs a function returning void, and a failure here leaves this helper alone: the
    // calling test records it and carries on.
    ASSERT_TRUE(controller->engineRunning());
  }
};

TEST(CarController, ReadsZeroAtRestWithTheEngineOffOrRunning) {
  Road road;
  const glm::vec3 parked = road.at();
  // Compared exactly: at rest the controller has to report a true zero, not the small leftover
  // speed of a body resting on springs.
  EXPECT_EQ(road.controller->speedKmh(), 0.0f);
  road.startAndWait();
  road.frames(2 * kSecond);
  EXPECT_EQ(road.controller->speedKmh(), 0.0f) << "idling, it stands still";
  // Three seconds have passed since the position was read, so even a slow creep that the speed
  // does not show would add up here.
  EXPECT_LT(glm::length(road.at() - parked), 0.01f);
  EXPECT_GT(road.at().y, -0.05f) << "the wheels hold it up";
}

TEST(CarController, AcceleratesUnderThrottleOnceItsEngineRuns) {
  Road road;
  road.controller->setDriveInput(1, 0);
  road.startAndWait();
  road.frames(3 * kSecond);
  // At a pull of about 3.3 m/s², three seconds give 9.9 m/s (36 km/h) and 15 m, so both bounds
  // leave a margin of about a third.
  EXPECT_GT(road.controller->speedKmh(), 25.0f);
  EXPECT_GT(road.at().z, 10.0f);
  EXPECT_NEAR(road.at().x, 0.0f, 0.05f) << "straight ahead";

  Road sourced;
  // The fixed input asks for no throttle, so a car that moves can have got its throttle only from
  // the source.
  sourced.controller->setDriveInput(0, 0);
  sourced.controller->setDriveSource([] { return hd::DriveAxes{1, 0}; });
  sourced.startAndWait();
  sourced.frames(2 * kSecond);
  EXPECT_GT(sourced.controller->speedKmh(), 15.0f) << "the source's throttle wins over setDriveInput";
}

TEST(CarController, ItsEngineRunsOnlyAfterTheStartUpDelayOfGameTime) {
  Road road;
  road.controller->setDriveInput(1, 0);
  road.controller->startEngine();
  EXPECT_TRUE(road.controller->engineStarting());
  EXPECT_FALSE(road.controller->engineRunning());
  road.engine.setTimeScale(0);
  // 120 frames are twice the delay in real time, so a delay counted in frames or real time would
  // be over by now.
  road.frames(2 * kSecond);
  EXPECT_TRUE(road.controller->engineStarting()) << "no game time passes at time scale 0";

  road.engine.setTimeScale(1);
  road.frames(30);
  road.controller->startEngine();  // again while starting: the start keeps its time
  road.frames(28);                 // 58 frames: 0.967 s of game time since the first call
  EXPECT_FALSE(road.controller->engineRunning());
  EXPECT_EQ(road.controller->speedKmh(), 0.0f) << "a starting engine does not pull";
  // This makes 30 + 28 + 2 = 60 frames, one second since the first call. Had the second call begun
  // the delay again, only 30 frames would count and the engine would still be starting.
  road.frames(2);
  EXPECT_TRUE(road.controller->engineRunning());
  EXPECT_FALSE(road.controller->engineStarting());
  road.frames(2 * kSecond);
  EXPECT_GT(road.controller->speedKmh(), 15.0f);
}

TEST(CarController, AKilledEngineIsOffAtOnceAndTheCarBrakesToAStop) {
  Road road;
  road.controller->setDriveInput(1, 0);
  road.startAndWait();
  road.frames(2 * kSecond);
  ASSERT_GT(road.controller->speedKmh(), 15.0f);
  road.controller->killEngine();
  EXPECT_FALSE(road.controller->engineRunning());
  road.frames(3 * kSecond);
  // The throttle is still at 1. Two seconds of pull had brought the car to about 6.6 m/s, so
  // stopping within three takes at least 2.2 m/s² of braking.
  EXPECT_EQ(road.controller->speedKmh(), 0.0f) << "full throttle, but no engine";
  const glm::vec3 stopped = road.at();
  // Position is checked for a further second as well, because it shows a slow roll that a speed of
  // zero could hide.
  road.frames(kSecond);
  EXPECT_LT(glm::length(road.at() - stopped), 0.01f);

  // Killed while starting: it never runs.
  road.controller->startEngine();
  // Half of the delay. The two seconds after the kill go well past the moment when a start left
  // pending would have finished.
  road.frames(kSecond / 2);
  road.controller->killEngine();
  road.frames(2 * kSecond);
  EXPECT_FALSE(road.controller->engineRunning());
  EXPECT_EQ(road.controller->speedKmh(), 0.0f);
}

TEST(CarController, AKinematicCarIsNotDriven) {
  Road road;
  road.body->isKinematic = true;  // parked: the game's car trigger does this
  road.controller->setDriveInput(1, 0);
  // The engine starts although the body is kinematic: its state depends on the delay, not on
  // whether the car can be driven.
  road.startAndWait();
  const glm::vec3 parked = road.at();
  road.frames(2 * kSecond);
  // An exact comparison is right here, since the simulation must not move a kinematic body at all.
  EXPECT_EQ(road.at(), parked);
  EXPECT_EQ(road.controller->speedKmh(), 0.0f);

  road.body->isKinematic = false;  // the player gets in
  // Neither the input nor the engine is set again: both were kept while the car was held, so it
  // pulls away at once.
  road.frames(2 * kSecond);
  EXPECT_GT(road.controller->speedKmh(), 15.0f);

  road.body->isKinematic = true;  // and out again while it rolls
  // One frame lets the switch take effect before the position is read. From there on the car must
  // hold still, whatever speed it had.
  road.frames(1);
  const glm::vec3 held = road.at();
  road.frames(kSecond);
  EXPECT_EQ(road.at(), held);
  EXPECT_EQ(road.controller->speedKmh(), 0.0f);
}

TEST(CarController, DrivesOnWhenItsBodyIsRebuilt) {
  Road road;
  road.controller->setDriveInput(1, 0);
  road.startAndWait();
  road.frames(kSecond);
  const Ref<hd::BoxCollider> rack = road.car->addComponent<hd::BoxCollider>();  // a new shape: a new Bullet body
  rack->size = {1.2f, 0.2f, 1.5f};
  // The rack spans 1.3 to 1.5 above the origin, so it rests on top of the shell and stays clear of
  // the ground and the wheels.
  rack->center = {0, 1.4f, 0};
  road.frames(2 * kSecond);
  // The one second of pull before the rebuild gives about 12 km/h, so more than 15 needs a drive
  // that works on the new body.
  EXPECT_GT(road.controller->speedKmh(), 15.0f) << "the vehicle moved over to the new body";
  EXPECT_GT(road.at().z, 6.0f);
}

// The family car's body meeting a kerb, a wall or a post, driven at it at full throttle for six
// seconds from 8 m away: a plain box with the usual friction, or a box with a rounded nose (a capsule
// across its front) and no body friction.
struct Obstacle {
  hd::Engine engine;
  ObjectRef car;
  Ref<CarController> controller;

  // The car is turned by yawDegrees and the obstacle stays square to the axes; at is the point on
  // the floor where the obstacle stands. A yaw of 30 sends the car into a wall along x at 60
  // degrees to its face.
  Obstacle(float yawDegrees, glm::vec3 size, glm::vec3 at, bool rounded) {
    engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
    ObjectRef floor = engine.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<hd::BoxCollider>()->size = {600, 1, 600};
    ObjectRef obstacle = engine.createObject("Obstacle");
    obstacle->transform().setPosition(at + glm::vec3(0, size.y / 2, 0));
    obstacle->addComponent<hd::BoxCollider>()->size = size;
    car = engine.createObject("Car");
    car->transform().setPosition({0, 0.1f, 0});
    car->transform().setRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    auto shell = car->addComponent<hd::BoxCollider>();
    // Both shapes fill the same space, so the outline of the nose and the friction make the
    // difference. The plain box runs from z = -2.1 to 2.1; the rounded one ends at 1.0 and the
    // capsule goes on from there to 1.55 + 0.55 = 2.1.
    shell->size = {1.8f, 1.1f, rounded ? 3.1f : 4.2f};
    shell->center = {0, 0.75f, rounded ? -0.55f : 0.0f};
    if (rounded) {
      auto nose = car->addComponent<hd::CapsuleCollider>();
      // Direction 0 lays the capsule along x. Its height of 1.8 includes the caps, so the straight
      // part reaches 0.35 to each side and the caps round off the corners beyond it.
      nose->direction = 0;
      nose->radius = 0.55f;
      nose->height = 1.8f;
      nose->center = {0, 0.75f, 1.55f};
    }
    car->addComponent<hd::RigidBody>()->mass = 1200;
    controller = car->addComponent<CarController>();
    // Has to be set before startEngine. With no delay, the second below serves just for settling
    // on the springs.
    controller->startupDelay = 0.0f;
    if (rounded) controller->bodyFriction = 0.0f;
    controller->startEngine();
    frames(kSecond);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  /// The slowest the car went in the last three of six seconds at full throttle.
  float slowestAfterTheMeeting() {
    controller->setDriveInput(1, 0);
    // Covers the approach and the impact. At about 3.3 m/s² the 8 m take some 2.2 seconds, so what
    // is measured afterwards is how the car gets on once it has met the obstacle.
    frames(3 * kSecond);
    float slowest = 1e9f;
    for (int i = 0; i < 3 * kSecond; ++i) {
      frames(1);
      // The lowest reading is kept, not the last, so a car that sticks for a moment and then comes
      // free does not count as driving on.
      slowest = std::min(slowest, controller->speedKmh());
    }
    return slowest;
  }
};

TEST(CarController, ARoundedFrictionlessNoseGlancesOffPostsAndSlidesAlongWallsAPlainBoxSticksTo) {
  // The kerb is lower than the body's underside at 0.2, so the wheels meet it. The wall and the
  // post are tall enough to meet the body itself.
  const glm::vec3 kerb{60, 0.12f, 0.2f}, wall{60, 1.2f, 0.2f}, post{0.2f, 4, 0.2f};
  // The post at x = 0.8 lies within the car's half width of 0.9, where the rounded nose curves
  // away and can slip past. At x = 0 it meets the straight part, which has no slope to push the
  // car aside.
  const struct {
    const char* what;
    float yaw;
    glm::vec3 size, at;
    bool rounded;
    bool drivesOn;  // still faster than 10 km/h after meeting it
  } cases[] = {
      {"a kerb met square is climbed", 0, kerb, {0, 0, 8}, false, true},
      {"a kerb met square is climbed (rounded)", 0, kerb, {0, 0, 8}, true, true},
      {"a wall met at 60 degrees stops a plain box", 30, wall, {0, 0, 8}, false, false},
      {"a wall met at 60 degrees is slid along", 30, wall, {0, 0, 8}, true, true},
      {"a wall met at 30 degrees is slid along", 60, wall, {0, 0, 8}, true, true},
      {"a post met with a corner stops a plain box", 0, post, {0.8f, 0, 8}, false, false},
      {"a post met with a corner is glanced off", 0, post, {0.8f, 0, 8}, true, true},
      {"a post met with the middle of the nose stops it", 0, post, {0, 0, 8}, true, false},
  };
  for (const auto& c : cases) {
    Obstacle course(c.yaw, c.size, c.at, c.rounded);
    const float slowest = course.slowestAfterTheMeeting();
    // The gap between the two bounds is deliberate: a car crawling at 5 km/h fails whichever
    // result was expected.
    if (c.drivesOn)
      EXPECT_GT(slowest, 10.0f) << c.what;
    else
      EXPECT_LT(slowest, 2.0f) << c.what;
  }
}

TEST(CarController, SteeringTurnsItTheWayItIsTold) {
  struct Case {
    float steer;
    int side;  // sign of the heading's x after the turn: +1 right, -1 left, 0 straight
  };
  // The part steer of 0.3 checks that a small input turns the car the same way as a full one.
  for (const Case& c : {Case{1, 1}, Case{-1, -1}, Case{0.3f, 1}, Case{0, 0}}) {
    SCOPED_TRACE("steer " + std::to_string(c.steer));
    Road road;
    road.controller->setDriveInput(0.6f, c.steer);
    road.startAndWait();
    road.frames(kSecond);
    const glm::vec3 heading = road.car->transform().forward();
    if (c.side == 0) {
      EXPECT_NEAR(heading.x, 0.0f, 1e-3f);
    } else {
      // Multiplying by the side lets one bound serve both turns: a heading x of -0.2 with side -1
      // gives 0.2.
      EXPECT_GT(heading.x * c.side, 0.05f);
      EXPECT_GT(road.at().x * c.side, 0.05f);
    }
    EXPECT_NEAR(heading.y, 0.0f, 0.05f) << "it stays on its wheels";
  }
}

TEST(CarController, BackThrottleBrakesThenReverses) {
  Road road;
  road.controller->setDriveInput(1, 0);
  road.startAndWait();
  road.frames(2 * kSecond);
  const float fast = road.controller->speedKmh();
  road.controller->setDriveInput(-1, 0);
  road.frames(kSecond / 2);
  // Half a second of braking at 5 m/s² takes off 9 km/h, while the engine pulling backwards at 3.3
  // would take off 5.9. The bound of 7.5 lies between them and tells the two apart.
  EXPECT_LT(road.controller->speedKmh(), fast - 7.5f) << "braking (5 m/s²) is quicker than the engine's pull (3.3)";
  road.frames(4 * kSecond);
  const float z = road.at().z;
  road.frames(kSecond / 2);
  // The direction has to be read from z, because the speed has no sign.
  EXPECT_LT(road.at().z, z - 0.5f) << "then it backs up";
  EXPECT_GT(road.controller->speedKmh(), 0.0f) << "speed reads positive either way";
}

TEST(CarController, LeavesTheWorldWhileInactiveAndDrivesFromWhereItIsPlaced) {
  Road road;
  road.controller->setDriveInput(1, 0);
  road.startAndWait();
  road.frames(kSecond);
  road.car->setActive(false);
  // Read with no frame in between: the speed must drop to zero as soon as the car is switched off.
  EXPECT_EQ(road.controller->speedKmh(), 0.0f);
  road.frames(kSecond);

  // Switched on and placed at a spawn point facing +x, as the game's task flow does.
  road.car->setActive(true);
  // The car is placed after it is switched on and before the next frame, so its physics body has
  // to start from this position and not from where it left the world.
  road.car->transform().setPosition({30, 0.1f, 0});
  road.car->transform().setEulerAngles({0, 90, 0});
  road.frames(3 * kSecond);
  EXPECT_GT(road.at().x, 35.0f) << "it drives along its new heading";
  // Before it was switched off the car was rolling along +z. Staying near z = 0 shows that the old
  // speed was not carried over.
  EXPECT_NEAR(road.at().z, 0.0f, 0.2f);
  EXPECT_TRUE(road.controller->engineRunning()) << "switching off keeps the engine's state";
}

TEST(CarController, StartAndKillAreBindableOperations) {
  hd::registerCarTypes();
  const hd::TypeInfo* type = hd::TypeRegistry::instance().find("CarController");
  ASSERT_NE(type, nullptr);
  Road road;
  // With the default delay the engine would still be starting right after the call, as no frame is
  // run in this test.
  road.controller->startupDelay = 0;
  type->findOperation("StartEngine")->call(*road.controller, {});
  EXPECT_TRUE(road.controller->engineRunning()) << "a start-up delay of 0 runs at once";
  type->findOperation("KillEngine")->call(*road.controller, {});
  EXPECT_FALSE(road.controller->engineRunning());
}

// Notes which objects with a character controller enter its object's trigger.
struct CarTrigger : hd::Component {
  std::vector<std::string> seen;
  void onTriggerEnter(const Ref<hd::Collider>& other) override {
    // The filter keeps the floor and other scenery out of the list, so the test can compare the
    // whole list.
    if (other->object().getComponent<hd::CharacterController>()) seen.push_back("enter " + other->object().name());
  }
};

TEST(CarController, AParkedCarsTriggerSeesTheCharacterWhoseWayItBlocks) {
  Road road;
  road.body->isKinematic = true;
  auto zone = road.car->addComponent<hd::BoxCollider>();
  zone->isTrigger = true;
  // The zone reaches 2 m to each side and the shell 0.9, so a character coming from the side
  // enters the zone before the car stops her.
  zone->size = {4, 2, 6};
  zone->center = {0, 1, 0};
  auto trigger = road.car->addComponent<CarTrigger>();

  ObjectRef mother = road.engine.createObject("Mother");
  mother->transform().setPosition({-5, 0, 0});
  mother->transform().setEulerAngles({0, 90, 0});  // facing the car's side
  auto capsule = mother->addComponent<hd::CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  capsule->center = {0, 0.9f, 0};
  // Half the axis is a walk of 2 m/s. Four seconds would carry her 8 m, from x = -5 to 3, right
  // through the car if its side did not hold her.
  mother->addComponent<hd::CharacterController>()->setMoveInput({0, 0.5f});
  const glm::vec3 parked = road.at();
  road.frames(4 * kSecond);
  EXPECT_EQ(trigger->seen, std::vector<std::string>{"enter Mother"});
  // The capsule's radius is 0.4; the 0.05 taken off allows for slight contact overlap.
  EXPECT_LT(mother->transform().position().x, -0.9f - 0.35f) << "the car's side stops her";
  EXPECT_EQ(road.at(), parked) << "and she does not push it";
}

TEST(CarCamera, FollowsItsPlayerCarFromBehindAndAbove) {
  Road road;
  ObjectRef rig = road.engine.createObject("CarCamera");
  auto follow = rig->addComponent<hd::CarCamera>();
  rig->addComponent<hd::Camera>();
  road.frames(1);
  EXPECT_EQ(rig->transform().position(), glm::vec3(0.0f)) << "no car, nothing to follow";

  follow->setPlayerCar(road.controller);
  road.frames(1);
  const glm::vec3 car = road.at();
  // The car faces +z, so 6 behind it is -6 in z.
  EXPECT_LT(glm::length(rig->transform().position() - (car + glm::vec3(0, 2.5f, -6))), 1e-3f)
      << "given a car, it is put straight in its place";
  const glm::vec3 look = glm::normalize(car + glm::vec3(0, 1, 0) - rig->transform().position());
  EXPECT_LT(glm::length(rig->transform().forward() - look), 1e-3f) << "looking at the car";

  road.controller->setDriveInput(1, 0);
  road.startAndWait();
  road.frames(2 * kSecond);
  const float gap = road.at().z - rig->transform().position().z;
  EXPECT_GT(gap, 6.2f) << "eased: it trails a moving car";
  EXPECT_LT(gap, 12.0f);
  road.controller->killEngine();
  road.frames(6 * kSecond);
  EXPECT_NEAR(road.at().z - rig->transform().position().z, 6.0f, 0.05f) << "and catches up once it stops";

  road.engine.setTimeScale(0);
  const glm::vec3 frozen = rig->transform().position();
  // The camera has already settled, so standing still would prove nothing. Moving the car 5 m
  // aside gives it somewhere to go, and only the stopped game time holds it back.
  road.car->transform().setPosition(road.at() + glm::vec3(5, 0, 0));
  road.frames(10);
  EXPECT_EQ(rig->transform().position(), frozen) << "it eases on game time";
}

}  // namespace
