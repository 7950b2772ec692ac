/*
 * Runs a walking character in small worlds of solid boxes and checks where it ends up, what it
 * reports and how its follow camera behaves; a sphere cast against the same kind of boxes is
 * tested last. Most tests build a Level, set the move input or a source for it, run frames and
 * compare positions. Input stays in force until it is changed. Physics advances in steps of 20 ms
 * while a frame lasts 16.7 ms, so a frame may pass without a step, and distances carry a tolerance
 * of about one step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_figure.h"
#include "platform/animation/figure_pose.h"
#include "platform/animation/animation_system.h"
#include "platform/view/camera.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/packages/character_controller.h"
#include "platform/packages/third_person_camera.h"
#include "platform/physics/sphere_cast.h"
#include "platform/physics/physics_system.h"

namespace {

using hd::CharacterController;
using hd::ObjectRef;
using hd::Ref;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kSecond = 60;  // frames

// A level of solid boxes on a floor whose top is at y = 0, and a character standing on it at the
// origin, facing +z: a capsule of radius 0.4 and height 1.8 whose base is at the object's origin.
struct Level {
  // Declared first, so it outlives the object references below when the level is destroyed.
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  ObjectRef character;
  Ref<CharacterController> controller;

  Level() {
    // The sink is attached before anything is created, so warnings from the set-up are recorded
    // too.
    engine.log().addSink(log);
    engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
    box("Floor", {0, -0.5f, 0}, {40, 1, 40});
    character = engine.createObject("Mother");
    auto capsule = character->addComponent<hd::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    controller = character->addComponent<CharacterController>();
  }
  // Makes a box with a collider but no rigid body, so it stays put as level geometry. The centre
  // is the middle of the box and the angles are in degrees. The box is returned so that a test can
  // turn it into a trigger or switch it off.
  ObjectRef box(const char* name, glm::vec3 centre, glm::vec3 size, glm::vec3 euler = glm::vec3(0.0f)) {
    ObjectRef o = engine.createObject(name);
    o->transform().setPosition(centre);
    o->transform().setEulerAngles(euler);
    o->addComponent<hd::BoxCollider>()->size = size;
    return o;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.runFrame(kFrame);
  }
  glm::vec3 at() const { return character->transform().position(); }
  // Copies out just the texts of the log, so a test can compare the whole log with a list; an
  // empty list means nothing was logged.
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (auto& l : log->lines()) out.push_back(l.text);
    return out;
  }
};

TEST(CharacterController, StandsOnTheFloorAndFallsOntoItFromAbove) {
  Level level;
  level.frames(kSecond);
  EXPECT_NEAR(level.at().y, 0.0f, 0.005f) << "standing, it does not sink";
  EXPECT_TRUE(level.controller->onGround());

  level.character->transform().setPosition({2, 3, 0});
  // A fall of 3 m takes about 0.8 seconds, so most of this time checks that the character stays on
  // the floor after landing.
  level.frames(2 * kSecond);
  EXPECT_NEAR(level.at().y, 0.0f, 0.005f) << "gravity brings it down to the floor and no further";
  EXPECT_NEAR(level.at().x, 2.0f, 1e-3f);
  EXPECT_TRUE(level.controller->onGround());

  Level floating;
  floating.controller->useGravity = false;
  floating.character->transform().setPosition({0, 3, 0});
  floating.frames(kSecond);
  EXPECT_NEAR(floating.at().y, 3.0f, 1e-3f) << "without gravity it stays up";
}

TEST(CharacterController, WalksAndRunsForwardAtItsSpeeds) {
  // Below half the axis the speed grows from 0 to walkSpeed, above it from walkSpeed to runSpeed:
  // 0.25 gives 1 m/s, and 0.75 gives 2 + 3 / 2 = 3.5. An axis of 3 is held to 1. The pace has just
  // three values here, so a slow walk at 0.25 already reports 0.5.
  struct Case {
    glm::vec2 axes;
    float distance;  // in one second, along +z
    float pace;
  };
  // walkSpeed 2 at half the axis and below (proportionally), runSpeed 5 at full axis.
  for (const Case& c : {Case{{0, 0}, 0, 0}, Case{{0, 0.25f}, 1, 0.5f}, Case{{0, 0.5f}, 2, 0.5f},
                        Case{{0, 0.75f}, 3.5f, 1}, Case{{0, 1}, 5, 1}, Case{{0, 3}, 5, 1}}) {
    Level level;
    // Lets the character settle on the floor first, so that the distance measured is walking
    // alone.
    level.frames(10);
    const glm::vec3 start = level.at();
    level.controller->setMoveInput(c.axes);
    level.frames(kSecond);
    const glm::vec3 moved = level.at() - start;
    SCOPED_TRACE("axes (" + std::to_string(c.axes.x) + ", " + std::to_string(c.axes.y) + ")");
    // At 5 m/s one physics step covers 0.1 m, so the tolerance allows for one step more or less
    // within the second.
    EXPECT_NEAR(moved.z, c.distance, 0.12f);
    EXPECT_NEAR(moved.x, 0.0f, 1e-3f);
    EXPECT_NEAR(level.at().y, 0.0f, 0.005f);
    EXPECT_EQ(level.controller->pace(), c.pace);
  }
}

TEST(CharacterController, IsStoppedByAWall) {
  Level level;
  level.box("Wall", {0, 1.5f, 3}, {10, 3, 0.5f});  // its near face at z = 2.75
  level.controller->setMoveInput({0, 1});
  level.frames(3 * kSecond);
  // With a radius of 0.4 the middle of the capsule should stop near 2.75 - 0.4 = 2.35. The two
  // bounds, 2.40 and 2.15, enclose that; unhindered it would have run 15 m.
  EXPECT_LT(level.at().z, 2.75f - 0.35f) << "the capsule stays on its side of the wall";
  EXPECT_GT(level.at().z, 2.75f - 0.6f) << "it walked up to the wall";
  EXPECT_NEAR(level.at().y, 0.0f, 0.005f);
}

TEST(CharacterController, ClimbsStepsAndSlopesWithinItsLimits) {
  struct Case {
    const char* what;
    float stepTop;      // a box step ahead, its top this high; 0: a ramp instead
    float rampDegrees;  // the ramp's slope
    bool climbs;
  };
  for (const Case& c : {Case{"a low step", 0.25f, 0, true}, Case{"a step too high", 0.6f, 0, false},
                        Case{"a gentle ramp", 0, 25, true}, Case{"a steep ramp", 0, 65, false}}) {
    SCOPED_TRACE(c.what);
    Level level;
    if (c.stepTop > 0) {
      // The step is 8 long and centred on z = 6, so its front edge is at z = 2, the same place
      // where the ramps begin.
      level.box("Step", {0, c.stepTop / 2, 6}, {6, c.stepTop, 8});  // from z = 2 on
    } else {
      // A long plank tilted up about x, its surface rising along +z from z = 2.
      const float a = glm::radians(c.rampDegrees);
      const float half = 4.0f;
      // Puts the lower edge of the plank's upper face at y = 0, z = 2: from there the centre lies
      // half a length up the slope and half the thickness (0.25) below the surface. At 25 degrees
      // this gives y = 1.69 - 0.23 = 1.46 and z = 2 + 3.63 + 0.11 = 5.73.
      const glm::vec3 centre(0, std::sin(a) * half - std::cos(a) * 0.25f, 2 + std::cos(a) * half + std::sin(a) * 0.25f);
      // The angle is negative because a positive turn about x tips the far end down.
      level.box("Ramp", centre, {6, 0.5f, 2 * half}, {-c.rampDegrees, 0, 0});
    }
    level.controller->setMoveInput({0, 0.5f});
    // Three seconds at 2 m/s make 6 m on the flat, enough to get well past the edge at z = 2 if
    // the way can be climbed.
    level.frames(3 * kSecond);
    if (c.climbs) {
      EXPECT_GT(level.at().z, 4.0f);
      EXPECT_GT(level.at().y, 0.2f) << "it stands on the step or the ramp";
    } else {
      EXPECT_LT(level.at().z, 2.6f);
      // Height is checked as well as distance, so a character that creeps a little way up the
      // steep ramp fails too.
      EXPECT_LT(level.at().y, 0.15f) << "it stays at the foot";
    }
  }
}

TEST(CharacterController, ADirectMoveIsHonouredAndWalkingGoesOnFromThere) {
  Level level;
  level.frames(10);
  level.character->transform().setPosition({8, 0, -5});
  // One frame is enough to show whether the controller keeps the new position or puts the
  // character back where its own physics had it.
  level.frames(1);
  EXPECT_NEAR(level.at().x, 8.0f, 1e-3f);
  EXPECT_NEAR(level.at().z, -5.0f, 1e-3f);
  level.controller->setMoveInput({0, 0.5f});
  level.frames(kSecond);
  EXPECT_NEAR(level.at().x, 8.0f, 1e-3f);
  // The walk starts from the new place: -5 plus 2 m/s for one second is -3.
  EXPECT_NEAR(level.at().z, -3.0f, 0.12f);

  // Switched off and on again, then placed at a spawn point (as the game switches characters).
  level.character->setActive(false);
  level.frames(5);
  level.character->setActive(true);
  // The move input of 0.5 was never cleared, so the character walks on by itself from here: facing
  // +x, it goes from -6 to -4 in one second.
  level.character->transform().setPosition({-6, 0, 4});
  level.character->transform().setEulerAngles({0, 90, 0});
  level.frames(kSecond);
  EXPECT_NEAR(level.at().x, -4.0f, 0.12f) << "placed at the spawn point, it walks on along its new facing";
  EXPECT_NEAR(level.at().z, 4.0f, 1e-2f);
  EXPECT_NEAR(level.at().y, 0.0f, 0.005f);
}

// The heading in degrees, measured from +z toward +x: facing +z gives 0, +x gives 90 and -x gives
// -90. Pitch has no effect, because only the two horizontal parts of the forward direction are
// used.
float yawOf(const hd::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(CharacterController, MovesAlongTheFollowCamerasHeadingAndTurnsToFaceItsWay) {
  Level level;
  ObjectRef rig = level.engine.createObject("TpsCamera");
  rig->addComponent<hd::Camera>();
  rig->addComponent<hd::ThirdPersonCamera>()->setTarget(level.character);
  level.frames(1);  // no physics step yet (16.7 ms of the first 20); the camera takes its place
  // Turned by hand after the camera has placed itself. The next physics step must use this heading
  // before the camera aims itself at the character again.
  rig->transform().setEulerAngles({15, 90, 0});  // now it looks along +x
  level.controller->setMoveInput({0, 1});
  level.frames(1);  // one physics step
  // One step at runSpeed 5 covers 5 * 0.02 = 0.1 m, so half of that is a safe sign of movement.
  EXPECT_GT(level.at().x, 0.05f) << "forward is the camera's forward";
  EXPECT_NEAR(level.at().z, 0.0f, 1e-3f);
  // The single step turns the character by 540 * 0.02 = 10.8 degrees, from its first facing of 0
  // toward the camera's 90.
  EXPECT_NEAR(yawOf(level.character->transform()), 540.0f * 0.02f, 0.01f)
      << "it turns toward its way at turnSpeed degrees per second";

  // Without a follow camera the axes are the character's own: right of a character facing +x is -z.
  Level alone;
  alone.character->transform().setEulerAngles({0, 90, 0});
  alone.controller->setMoveInput({1, 0});
  alone.frames(2);
  EXPECT_LT(alone.at().z, -0.05f);
  EXPECT_NEAR(alone.at().x, 0.0f, 1e-3f);
  // It has to turn from 90 toward 180, which is -z, so the same 10.8 degrees are added.
  EXPECT_NEAR(yawOf(alone.character->transform()), 90.0f + 10.8f, 0.01f);
}

TEST(CharacterController, TakesItsAxesFromItsSourceAndOnlyWhileEnabled) {
  Level level;
  // Points the opposite way to the source, so if this input were used the character would end up
  // at negative z.
  level.controller->setMoveInput({0, -1});
  level.controller->setMoveSource([] { return hd::MovementAxes{0, 0.5f}; });
  level.frames(kSecond);
  EXPECT_NEAR(level.at().z, 2.0f, 0.12f) << "the source wins over setMoveInput";

  level.controller->setEnabled(false);
  // Lifted 1 m off the floor, so that falling can be seen while walking is off. The source still
  // asks for a walk.
  level.character->transform().setPosition({0, 1, 0});
  level.frames(kSecond);
  EXPECT_NEAR(level.at().z, 0.0f, 1e-3f) << "disabled, it does not walk";
  EXPECT_NEAR(level.at().y, 0.0f, 0.005f) << "but it still falls and stands";
  EXPECT_EQ(level.controller->pace(), 0.0f);
}

TEST(CharacterController, WritesItsPaceToTheSpeedParameterOnlyWhereItIsDeclared) {
  Level level;
  // The engine takes ownership of the system; the reference stays usable for as long as the level
  // exists.
  auto& animation = static_cast<hd::AnimationSystem&>(level.engine.addSystem(std::make_unique<hd::AnimationSystem>()));
  animation.library().add({"character", {{"Speed", hd::ParameterKind::Float}, {"Talk", hd::ParameterKind::Trigger}}});
  // This controller declares no Speed, so writing the pace to it blindly would be the thing that
  // logs a warning.
  animation.library().add({"dog", {{"Bark", hd::ParameterKind::Trigger}}});
  auto animator = level.character->addComponent<hd::Animator>();
  animator->setControllerName("character");

  ObjectRef dog = level.engine.createObject("Dog");
  dog->transform().setPosition({5, 0, 0});
  auto capsule = dog->addComponent<hd::CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 0.6f;
  capsule->center = {0, 0.3f, 0};
  auto dogController = dog->addComponent<CharacterController>();
  dog->addComponent<hd::Animator>()->setControllerName("dog");

  for (float axis : {0.5f, 1.0f, 0.0f, 0.3f}) {
    level.controller->setMoveInput({0, axis});
    dogController->setMoveInput({0, axis});
    // Three frames are 50 ms, which always hold at least two physics steps, so each new axis has
    // taken effect before the parameter is read.
    level.frames(3);
    // The parameter follows the pace, not the speed: an axis of 0.3 still reads 0.5, as half an
    // axis does.
    EXPECT_EQ(animator->getFloat("Speed"), axis == 0 ? 0.0f : axis <= 0.5f ? 0.5f : 1.0f) << "axis " << axis;
  }
  EXPECT_EQ(level.texts(), std::vector<std::string>{}) << "no warning for the dog's controller, which has no Speed";
}

TEST(CharacterController, WithoutACapsuleItSaysSoOnceAndStaysPut) {
  // Built by hand rather than with Level, whose character comes with a capsule.
  hd::Engine engine;
  auto log = std::make_shared<hd::MemoryLogSink>();
  engine.log().addSink(log);
  engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
  // The parent is there to show that the warning names the object by its full path.
  ObjectRef parent = engine.createObject("Family");
  ObjectRef o = engine.createObject("Dad", parent.get());
  o->transform().setPosition({0, 2, 0});
  o->addComponent<CharacterController>()->setMoveInput({0, 1});
  // Half a second holds many physics steps, so a warning repeated at each step would give far more
  // than the one line expected.
  for (int i = 0; i < 30; ++i) engine.runFrame(kFrame);
  ASSERT_EQ(log->lines().size(), 1u);
  EXPECT_EQ(log->lines()[0].text,
            "CharacterController on 'Family/Dad': the object has no solid CapsuleCollider; it stays where it is");
  // The exact height of 2 shows that gravity does not act on it either.
  EXPECT_EQ(o->transform().position(), glm::vec3(0, 2, 0));
}

// Records the colliders that enter and leave its object's trigger.
struct TriggerLog : hd::Component {
  std::vector<std::string> seen;
  void onTriggerEnter(const Ref<hd::Collider>& other) override { seen.push_back("enter " + other->object().name()); }
  void onTriggerLeave(const Ref<hd::Collider>& other) override { seen.push_back("leave " + other->object().name()); }
};

TEST(CharacterController, WalksThroughTriggerVolumesAndIsSeenByThem) {
  Level level;
  ObjectRef zone = level.box("CarTrigger", {0, 1, 3}, {4, 2, 1});
  zone->getComponent<hd::BoxCollider>()->isTrigger = true;
  auto log = zone->addComponent<TriggerLog>();
  level.controller->setMoveInput({0, 1});
  level.frames(2 * kSecond);
  // Two seconds at 5 m/s make about 10 m. The zone covers z = 2.5 to 3.5, so the character has
  // passed right through it.
  EXPECT_GT(level.at().z, 8.0f) << "a trigger does not block";
  // Comparing the whole list checks the order too, and that standing inside for several steps does
  // not report entering again.
  EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Mother", "leave Mother"}));
}

TEST(CharacterController, AddedToAnObjectAlreadyInTheWorldItTakesItsCollidersOver) {
  Level level;
  ObjectRef dad = level.engine.createObject("Dad");
  dad->transform().setPosition({3, 0, 0});
  auto capsule = dad->addComponent<hd::CapsuleCollider>();
  capsule->radius = 0.4f;
  capsule->height = 1.8f;
  capsule->center = {0, 0.9f, 0};
  level.frames(5);  // the capsule is static level geometry by now
  auto controller = dad->addComponent<CharacterController>();
  controller->setMoveInput({0, 0.5f});
  level.frames(kSecond);
  // A static capsule left behind would overlap the moving one from the start and hold it. Set
  // free, it walks 2 m in the second.
  EXPECT_NEAR(dad->transform().position().z, 2.0f, 0.12f) << "not held by a static copy of its own capsule";
}

TEST(ThirdPersonCamera, FollowsItsCharacterFromBehindAndAboveOnGameTime) {
  Level level;
  ObjectRef rig = level.engine.createObject("TpsCamera");
  rig->addComponent<hd::Camera>();
  auto follow = rig->addComponent<hd::ThirdPersonCamera>();
  level.character->transform().setEulerAngles({0, 90, 0});
  follow->setTarget(level.character);
  level.frames(1);
  // The expected place follows from the character's facing: behind +x is -x, hence -4, with z
  // unchanged.
  EXPECT_LT(glm::length(rig->transform().position() - glm::vec3(-4, 2, 0)), 1e-4f)
      << "put straight in its place: 4 behind the character's facing (+x), 2 up";
  const glm::vec3 look = glm::normalize(glm::vec3(0, 1.5f, 0) - rig->transform().position());
  EXPECT_LT(glm::length(rig->transform().forward() - look), 1e-4f) << "looking at a point 1.5 over it";

  level.controller->setMoveInput({0, 1});  // along the camera's heading, +x
  level.frames(kSecond);
  const float gap = level.at().x - rig->transform().position().x;
  // A camera with no easing would keep the gap at 4; the extra 0.3 shows that it lags. The upper
  // bound makes sure it does not fall ever further behind.
  EXPECT_GT(gap, 4.3f) << "eased: it trails a running character";
  EXPECT_LT(gap, 6.0f);
  level.controller->setMoveInput({0, 0});
  level.frames(2 * kSecond);
  EXPECT_NEAR(level.at().x - rig->transform().position().x, 4.0f, 0.01f) << "and settles behind it";
  EXPECT_NEAR(rig->transform().position().y, 2.0f, 0.01f);

  level.engine.setTimeScale(0);
  const glm::vec3 frozen = rig->transform().position();
  // Gives the camera a new place to go to, so that standing still is due to the stopped clock and
  // not to having arrived.
  level.character->transform().setPosition({0, 0, 9});
  level.frames(10);
  EXPECT_EQ(rig->transform().position(), frozen) << "no game time, no movement";
}

TEST(ThirdPersonCamera, ComesInFrontOfAWallBetweenItAndItsCharacterAndEasesBackOutOnceClear) {
  Level level;
  ObjectRef wall = level.box("Wall", {0, 1.5f, -2}, {10, 3, 0.4f});  // its near face at z = -1.8
  ObjectRef rig = level.engine.createObject("TpsCamera");
  rig->addComponent<hd::Camera>();
  rig->addComponent<hd::ThirdPersonCamera>()->setTarget(level.character);  // it faces +z: its place is z = -4
  level.frames(1);
  // Its normal place at z = -4 is beyond the wall, and a single frame is enough to bring it in
  // front: coming in is immediate, unlike going back out.
  EXPECT_GT(rig->transform().position().z, -1.8f) << "on the character's side of the wall";
  // It comes in no further than it needs to, staying near the wall and not right up against the
  // character.
  EXPECT_LT(rig->transform().position().z, -1.0f);

  wall->setActive(false);
  level.frames(1);
  EXPECT_GT(rig->transform().position().z, -2.0f) << "no jump back: it eases out";
  level.frames(2 * kSecond);
  EXPECT_NEAR(rig->transform().position().z, -4.0f, 0.01f) << "and settles in its place";
}

// The follow camera hides its character's head while it is pulled in next to it, shows it again once
// it is back out, and leaves a figure it no longer follows with its head on.
TEST(ThirdPersonCamera, HidesTheHeadOfItsFigureWhileItIsNextToIt) {
  Level level;
  auto& animation = static_cast<hd::AnimationSystem&>(level.engine.addSystem(std::make_unique<hd::AnimationSystem>()));
  // A head 0.2 across whose middle is 1.6 up: near the rig's 1.5 look point.
  ASSERT_TRUE(animation.rigs().loadText("walker", R"({"height": 1.7, "hips": "hips", "head": "head",
      "bones": [{"name": "hips", "at": [0, 0.95, 0]},
                {"name": "head", "parent": "hips", "at": [0, 0.55, 0], "kind": "Sphere", "size": [0.2, 0.2, 0.2], "center": [0, 0.1, 0], "color": "skin"},
                {"name": "hat", "parent": "head", "at": [0, 0.2, 0], "kind": "Box", "size": [0.3, 0.1, 0.3], "color": "skin"}],
      "looks": {"grown": {"colors": {"skin": "#f0c8a0"}}}})",
                                        "figures/walker.json", level.engine.log()));
  auto figure = level.character->addComponent<hd::Figure>();
  figure->setRigName("walker");
  figure->setLookName("grown");
  // Computes the ball that encloses the head and what hangs on it. The head bone is at 0.95 + 0.55
  // = 1.5 and its shape is centred 0.1 higher, which gives the 1.6 checked below.
  const std::optional<hd::FigureHeadBall> ball = hd::figureHeadBall(*figure->rig(), *figure->look());
  ASSERT_TRUE(ball);
  EXPECT_LT(glm::distance(ball->centre, glm::vec3(0, 1.6f, 0)), 1e-4f);
  EXPECT_NEAR(ball->radius, 0.1f + 0.15f, 1e-4f) << "the hat counts: its middle 0.1 over the head's, 0.15 its half width";

  // The camera has to stay within 0.4 behind the character, which brings it right up to the head
  // ball of radius 0.25.
  ObjectRef wall = level.box("Wall", {0, 1.5f, -0.6f}, {10, 3, 0.4f});  // its near face at z = -0.4
  ObjectRef rig = level.engine.createObject("TpsCamera");
  rig->addComponent<hd::Camera>();
  auto follow = rig->addComponent<hd::ThirdPersonCamera>();
  follow->setTarget(level.character);
  level.frames(1);
  EXPECT_TRUE(figure->hideHead) << "pulled in to the head by the wall";

  wall->setActive(false);
  level.frames(2 * kSecond);
  EXPECT_NEAR(rig->transform().position().z, -4.0f, 0.01f);
  EXPECT_FALSE(figure->hideHead) << "back in its place";

  wall->setActive(true);
  level.frames(1);
  ASSERT_TRUE(figure->hideHead);
  ObjectRef other = level.engine.createObject("Father");
  // Far from the wall, so the camera has no reason to be pulled in for its new target.
  other->transform().setPosition({8, 0, 8});
  follow->setTarget(other);
  level.frames(1);
  EXPECT_FALSE(figure->hideHead) << "no longer followed: the head shows";
  // Goes back to the first character so that its head is hidden again and the last check has
  // something to undo.
  follow->setTarget(level.character);
  level.frames(1);
  ASSERT_TRUE(figure->hideHead);
  rig->setActive(false);
  // No frame runs between these two lines, so the head must be shown by the switching off itself:
  // a camera that is off gets no later update to do it in.
  EXPECT_FALSE(figure->hideHead) << "the camera switched off shows it";
}

TEST(SphereCast, StopsWhereTheSphereFirstTouchesASolidAndIgnoresWhatItIsToldTo) {
  Level level;
  level.box("Wall", {0, 1.5f, -2}, {10, 3, 0.4f});  // its near face at z = -1.8
  ObjectRef post = level.box("Post", {3, 1, 0}, {0.1f, 2, 0.1f});  // thin, across the path along +x
  ObjectRef sensor = level.box("Sensor", {0, 1.5f, 2}, {4, 3, 0.4f});
  sensor->getComponent<hd::BoxCollider>()->isTrigger = true;
  // No frame has been run yet, so the casts must find colliders that were created, or made
  // triggers, just now.
  hd::PhysicsSystem& physics = *hd::physicsOf(level.engine);
  // This point lies inside the character's own capsule, which is why the casts in the table have
  // to ignore it.
  const glm::vec3 from(0, 1.5f, 0);
  const float r = 0.25f;
  // The expected value is how far the middle of the sphere travels, so the radius comes off the
  // distance: 1.8 - 0.25 = 1.55 for the wall and 3 - 0.05 - 0.25 = 2.7 for the post. An empty
  // value means nothing was met within the length.
  const struct {
    glm::vec3 direction;
    float length;
    std::optional<float> free;
    const char* why;
  } cases[] = {
      {{0, 0, -1}, 5, 1.8f - r, "the wall: stops a radius short of its face"},
      {{0, 0, -2}, 5, 1.8f - r, "the direction is normalised"},
      {{0, 0, -1}, 1, std::nullopt, "the wall beyond the length: clear"},
      {{1, 0, 0}, 5, 3 - 0.05f - r, "a post thinner than a step is not passed through"},
      {{0, 0, 1}, 5, std::nullopt, "triggers are not met"},
      {{0, 0, 0}, 5, std::nullopt, "no direction, no cast"},
  };
  for (const auto& c : cases) {
    const std::optional<float> got = hd::sphereCast(physics, from, c.direction, r, c.length,
                                                    hd::collidersUnder(*level.character));
    // Checked first and fatally, so that the two values are read only when both exist.
    ASSERT_EQ(got.has_value(), c.free.has_value()) << c.why;
    if (got) {
      EXPECT_NEAR(*got, *c.free, 0.01f) << c.why;
    }
  }
  // The sphere touches the capsule before it has moved, so the result is a distance of 0, which is
  // not the same as the empty result of a clear path.
  EXPECT_EQ(hd::sphereCast(physics, from, {0, 0, -1}, r, 5), 0.0f)
      << "starting inside the character's own capsule, when it is not ignored";
  const auto own = hd::collidersUnder(*level.character), postToo = hd::collidersUnder(*post);
  // The filter can be any function of a collider, so two of them are joined here. With the post
  // skipped as well, nothing solid is left along +x.
  EXPECT_EQ(hd::sphereCast(physics, from, {1, 0, 0}, r, 5, [&](const hd::Collider& c) { return own(c) || postToo(c); }),
            std::nullopt)
      << "the post ignored too";
}

}  // namespace
