// Doors and animation triggers on small worlds built in code: a door's swing stops on the first whole
// degree past its threshold and does nothing when already past it, its speed follows the frame rate,
// a door destroyed while its doorway turns it ends the swing safely, and a TriggerAnimator fires on
// time once or on every contact with an "AnimatorTrigger" collider.
#include <gtest/gtest.h>

#include <cmath>

#include "../engine_fixture.h"
#include "interactions/door.h"
#include "interactions/door_trigger.h"
#include "interactions/trigger_animator.h"
#include "platform/animation/animation_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

namespace {

/// The door's world yaw, degrees, read off its rotation (upright doors only).
float yawOf(const hd::SceneObject& door) {
  const glm::quat q = door.transform().rotation();
  return glm::degrees(2.0f * std::atan2(q.y, q.w));
}

// Starts a door's swings as a doorway would, owning them.
class Opener : public hd::Component {
 public:
  void open(game::Door& d) { startSequence(d.Open(), d, "Open"); }
  void close(game::Door& d) { startSequence(d.Close(), d, "Close"); }
};

struct DoorWorld : hdtest::TestEngine {
  hd::ObjectRef doorObject = engine.createObject("Door");
  hd::Ref<game::Door> door = doorObject->addComponent<game::Door>();
  hd::Ref<Opener> opener = engine.createObject("Doorway")->addComponent<Opener>();

  DoorWorld(float direction, float targetYaw) {
    door->direction = direction;
    door->targetRotation = hd::eulerToQuat({0, targetYaw, 0});
    frames(1);  // before its first frame the door takes its closed rotation
  }
  float yaw() const { return yawOf(*doorObject); }
};

TEST(Door, OpensAndClosesToTheFirstWholeDegreePastEachThreshold) {
  struct Case {
    float direction, target;
    float openRest, closedRest;
  };
  for (Case c : {Case{1, 90, 91, -1}, Case{-1, -90, -91, 1}, Case{1, 45, 46, -1}, Case{1, 0, 1, -1},
                 Case{0, 90, 0, 0}, Case{2, 90, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << ", target " << c.target);
    DoorWorld w(c.direction, c.target);
    w.opener->open(*w.door);
    w.frames(200);
    EXPECT_NEAR(w.yaw(), c.openRest, 1e-3f);
    EXPECT_EQ(w.door->yaw(), c.openRest);
    w.opener->close(*w.door);
    w.frames(200);
    EXPECT_NEAR(w.yaw(), c.closedRest, 1e-3f);
  }
}

TEST(Door, ASwingFromPastItsThresholdDoesNothing) {
  DoorWorld w(1, 90);
  w.opener->open(*w.door);
  w.frames(200);
  ASSERT_NEAR(w.yaw(), 91, 1e-3f);
  w.opener->open(*w.door);  // already open
  w.frames(5);
  EXPECT_NEAR(w.yaw(), 91, 1e-3f);
  w.opener->close(*w.door);
  w.frames(200);
  ASSERT_NEAR(w.yaw(), -1, 1e-3f);
  w.opener->close(*w.door);  // already past its closed threshold
  w.frames(5);
  EXPECT_NEAR(w.yaw(), -1, 1e-3f);
  EXPECT_EQ(w.engine.scheduler().liveSequences(), 0u);
}

TEST(Door, TurnsADegreeAFrameWhenFramesAreLongerThanItsStepAndStandsStillAtTimeScaleZero) {
  struct Case {
    double frame;
    int frames;
    float yaw;
  };
  // The first degree comes with the call; each wait of 0.01 s ends at the first frame after it.
  for (Case c : {Case{1.0 / 60, 10, 11}, Case{0.1, 10, 11}, Case{0.004, 9, 4}, Case{0.005, 10, 6}}) {
    SCOPED_TRACE(c.frame);
    DoorWorld w(1, 90);
    w.opener->open(*w.door);
    for (int i = 0; i < c.frames; ++i) w.engine.runFrame(c.frame);
    EXPECT_NEAR(w.yaw(), c.yaw, 1e-3f);
  }
  DoorWorld w(1, 90);
  w.opener->open(*w.door);
  w.engine.setTimeScale(0);
  w.frames(20);
  EXPECT_NEAR(w.yaw(), 1, 1e-3f);
}

TEST(Door, AuthoredAtAnotherYawItIsPutToOneDegreeByItsFirstStep) {
  hdtest::TestEngine t;
  hd::ObjectRef o = t.engine.createObject("Door");
  o->transform().setEulerAngles({0, 30, 0});
  auto door = o->addComponent<game::Door>();
  door->direction = 1;
  door->targetRotation = hd::eulerToQuat({0, 120, 0});
  auto opener = t.engine.createObject("Doorway")->addComponent<Opener>();
  t.frames(1);
  EXPECT_NEAR(std::fabs(glm::dot(door->ClosedRotation, hd::eulerToQuat({0, 30, 0}))), 1.0f, 1e-6f);
  opener->open(*door);
  EXPECT_NEAR(yawOf(*o), 1, 1e-3f) << "every step sets the world rotation to (0, y, 0), y starting at 0";
}

TEST(Door, ADoorDestroyedWhileItsDoorwayTurnsItEndsTheSwing) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    DoorWorld w(1, 90);
    w.opener->open(*w.door);
    w.frames(10);
    if (immediate)
      w.engine.destroyImmediate(w.doorObject);
    else
      w.engine.destroy(w.doorObject);
    w.frames(5);  // under the sanitizers a resumed swing would read freed memory
    EXPECT_FALSE(w.door);
    EXPECT_EQ(w.engine.scheduler().liveSequences(), 0u);
  }
}

// A doorway trigger with a kinematic "player" sphere walked in and out one physics step at a time.
struct DoorwayWorld : hdtest::TestEngine {
  static constexpr double kStep = 0.02;
  hd::Ref<hd::RigidBody> body;
  hd::ObjectRef player = engine.createObject("Mom");
  hd::Ref<game::DoorTrigger> doorway;

  DoorwayWorld() {
    engine.addSystem(std::make_unique<hd::PhysicsSystem>(engine));
    hd::ObjectRef zone = engine.createObject("Doorway");
    auto box = zone->addComponent<hd::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
    doorway = zone->addComponent<game::DoorTrigger>();
    player->setTag("Player");
    player->transform().setPosition({0, 0, -10});
    player->addComponent<hd::SphereCollider>()->radius = 0.3f;
    player->addComponent<hd::RigidBody>()->isKinematic = true;
  }
  hd::Ref<game::Door> addDoor(const char* name, float direction, float target) {
    auto d = engine.createObject(name)->addComponent<game::Door>();
    d->direction = direction;
    d->targetRotation = hd::eulerToQuat({0, target, 0});
    return d;
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) engine.runFrame(kStep);
  }
};

TEST(DoorTrigger, OpensAndClosesOneDoorOrTwoAsThePlayerWalksInAndOut) {
  DoorwayWorld w;
  auto left = w.addDoor("Left", 1, 90);
  auto right = w.addDoor("Right", -1, -90);
  w.doorway->Door_1 = left;
  w.doorway->Door_2 = right;
  w.step();
  w.player->transform().setPosition({0, 0.5f, 0});
  w.step(120);
  EXPECT_NEAR(yawOf(left->object()), 91, 1e-3f);
  EXPECT_NEAR(yawOf(right->object()), -91, 1e-3f) << "the leaves swing in opposite senses";
  w.player->transform().setPosition({0, 0, -10});
  w.step(120);
  EXPECT_NEAR(yawOf(left->object()), -1, 1e-3f);
  EXPECT_NEAR(yawOf(right->object()), 1, 1e-3f);

  // One door only: Door_2 left empty.
  w.doorway->Door_2 = {};
  w.player->transform().setPosition({0, 0.5f, 0});
  w.step(30);
  EXPECT_GT(yawOf(left->object()), 20);
  EXPECT_NEAR(yawOf(right->object()), 1, 1e-3f);
}

TEST(DoorTrigger, OnlyThePlayersCharacterOpensTheDoors) {
  DoorwayWorld w;
  auto door = w.addDoor("Door", 1, 90);
  w.doorway->Door_1 = door;
  w.player->setTag("Untagged");
  w.step();
  w.player->transform().setPosition({0, 0.5f, 0});
  w.step(30);
  EXPECT_NEAR(yawOf(door->object()), 0, 1e-3f);
}

struct AnimatorWorld : DoorwayWorld {
  hd::Ref<hd::Animator> sprinkler;
  hd::Ref<game::TriggerAnimator> animator;
  hd::ObjectRef zone = engine.createObject("Lawn");

  AnimatorWorld(bool keyBased, bool timed) {
    auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
    animation.library().add({"sprinkler", {{"Spray", hd::ParameterKind::Trigger}}});
    sprinkler = engine.createObject("Sprinkler")->addComponent<hd::Animator>();
    sprinkler->setControllerName("sprinkler");
    // The animator rides on the dog; the lawn's zone is the "AnimatorTrigger" it touches.
    animator = player->addComponent<game::TriggerAnimator>();
    animator->_Animator = sprinkler;
    animator->TriggerKey = "Spray";
    animator->IsTriggerKeyBased = keyBased;
    animator->IstimeBasedtrigger = timed;
    zone->setTag("AnimatorTrigger");
    zone->transform().setPosition({10, 0, 0});
    auto box = zone->addComponent<hd::BoxCollider>();
    box->isTrigger = true;
    box->size = {2, 2, 2};
  }
  /// Walks into the lawn and out again.
  void visit(const glm::vec3& where = {10, 0.5f, 0}) {
    player->transform().setPosition(where);
    step(2);
    player->transform().setPosition({0, 0, -10});
    step(2);
  }
  size_t fired() const { return sprinkler->triggerHistory().size(); }
};

TEST(TriggerAnimator, FiresOnEveryContactWithAnAnimatorTriggerCollider) {
  AnimatorWorld w(true, false);
  w.step(300);
  EXPECT_EQ(w.fired(), 0u) << "no timed firing";
  w.visit();
  w.visit();
  EXPECT_EQ(w.fired(), 2u);
  EXPECT_EQ(w.sprinkler->triggerHistory().back().name, "Spray");
  w.zone->setTag("Untagged");
  w.visit();
  EXPECT_EQ(w.fired(), 2u) << "other tags are ignored";
}

TEST(TriggerAnimator, TimedItFiresOnceAfterItsDelayAndIgnoresContacts) {
  AnimatorWorld w(true, true);
  w.animator->delayTrigger = 1.0f;
  w.step(50);  // onStart in the first frame; 1 s later is the 51st frame of 0.02 s
  EXPECT_EQ(w.fired(), 0u);
  w.step(1);
  EXPECT_EQ(w.fired(), 1u);
  w.visit();
  w.step(200);
  EXPECT_EQ(w.fired(), 1u);
}

TEST(TriggerAnimator, NeverFiresWhenNotKeyBased) {
  for (bool timed : {false, true}) {
    AnimatorWorld w(false, timed);
    w.animator->delayTrigger = 0.5f;
    w.step(100);
    w.visit();
    EXPECT_EQ(w.fired(), 0u);
  }
}

}  // namespace
