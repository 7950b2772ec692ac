// The physics world: trigger and contact notifications (once per change, to both sides, in the
// documented order), their silent end on deactivation and destruction, ray casts, overlap spheres and
// rigid bodies under gravity.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_shapes.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"

using namespace hd;
using hdtest::TestEngine;

namespace {

// Writes "<label>.<event>(<other object>)" for every trigger and contact hook.
class Sensor : public Component {
 public:
  // The journal is borrowed, not owned, so it must stay alive for as long as a hook can still be
  // called. Sensors that share one journal leave their lines in call order, which is what lets a
  // test compare which side was told first.
  Sensor(std::string label, std::vector<std::string>* journal) : label(std::move(label)), journal(journal) {}
  std::string label;
  std::vector<std::string>* journal;
  // Optional extra action for an enter event. It is empty unless a test sets it, and an empty
  // std::function throws when called, so the hook tests it first.
  std::function<void()> onEnter;

  void onTriggerEnter(const Ref<Collider>& other) override {
    // The line is written before the extra action runs, so the journal still records the enter
    // when that action throws or switches an object off.
    note("enter", other);
    if (onEnter) onEnter();
  }
  void onTriggerLeave(const Ref<Collider>& other) override { note("leave", other); }
  void onContactBegin(const Ref<Collider>& other) override { note("begin", other); }
  void onContactEnd(const Ref<Collider>& other) override { note("end", other); }

 private:
  void note(const char* what, const Ref<Collider>& other) {
    // The name comes from the object that holds the collider handed over, so a collider on a child
    // would show the child's name. A null reference becomes "?" instead of being dereferenced.
    journal->push_back(label + "." + what + "(" + (other ? other->object().name() : std::string("?")) + ")");
  }
};

// A test engine with the physics system added, plus builders for the scenes below. An object built
// without a RigidBody counts as static, one with a RigidBody as moving, and which notifications a
// pair can give depends on that difference.
struct PhysicsWorld : TestEngine {
  PhysicsSystem* physics;
  // The engine takes ownership through the unique_ptr, and `physics` is a plain pointer to the
  // system it holds, valid only while the engine lives.
  PhysicsWorld() { physics = static_cast<PhysicsSystem*>(&engine.addSystem(std::make_unique<PhysicsSystem>(engine))); }

  /// Runs one frame holding exactly one physics step.
  void step(int n = 1) {
    // 0.02 seconds is enough for one physics step, while the 0.01 used in a later test is too
    // short to bring one about. Changing this number would change how many steps the tests count
    // on.
    for (int i = 0; i < n; ++i) engine.runFrame(0.02);
  }
  // The position is set after the parent is attached and is a world position: a child made at x =
  // 10 under a parent at x = 10 sits at 10, not at 20.
  SceneObject& object(const std::string& name, glm::vec3 at, SceneObject* parent = nullptr) {
    SceneObject& o = *engine.createObject(name, parent);
    o.transform().setPosition(at);
    return o;
  }
  // Adds no RigidBody, so the result is static until a test or `mover` adds one.
  SceneObject& sphere(const std::string& name, glm::vec3 at, float r, bool trigger) {
    SceneObject& o = object(name, at);
    auto c = o.addComponent<SphereCollider>();
    c->radius = r;
    c->isTrigger = trigger;
    return o;
  }
  // `size` holds full edge lengths, not half extents: a ground box at y = -0.5 with height 1 has
  // its top face at y = 0.
  SceneObject& box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
    SceneObject& o = object(name, at);
    auto c = o.addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  /// A kinematic sphere: a moving object placed by its transform.
  SceneObject& mover(const std::string& name, glm::vec3 at, float r = 0.5f, bool trigger = false) {
    // A kinematic body makes the object count as moving while gravity leaves it alone, so its
    // place between steps is exactly what the test sets.
    SceneObject& o = sphere(name, at, r, trigger);
    o.addComponent<RigidBody>()->isKinematic = true;
    return o;
  }
  // Sensors made here write to the fixture's one journal, so the order of lines between two
  // objects can be checked as well as their content.
  Ref<Sensor> sense(SceneObject& o, const std::string& label) { return o.addComponent<Sensor>(label, &journal); }
  std::vector<std::string> take() {
    // Swapping with an empty vector hands over the lines and clears the journal in one go, so a
    // check sees just what happened since the previous call.
    std::vector<std::string> out;
    out.swap(journal);
    return out;
  }
};

using Journal = std::vector<std::string>;

TEST(PhysicsTriggers, EnterAndLeaveOnceToBothSidesStaticSideFirst) {
  PhysicsWorld w;
  SceneObject& zone = w.sphere("Zone", {0, 0, 0}, 1.0f, true);
  SceneObject& ball = w.mover("Ball", {-5, 0, 0});
  w.sense(ball, "ball");  // the moving side is earlier in depth-first order, and still goes second
  w.sense(zone, "zone");
  w.step(2);
  EXPECT_EQ(w.take(), Journal{});

  // The radii add up to 1.5, so centres 0.5 apart overlap. Further down, 1.5 is the exact touching
  // distance and still counts as inside, while 1.6 leaves a gap of 0.1 and ends the pair.
  ball.transform().setPosition({-0.5f, 0, 0});
  w.step();
  EXPECT_EQ(w.take(), (Journal{"zone.enter(Ball)", "ball.enter(Zone)"}));
  ball.transform().setPosition({0.2f, 0, 0});
  w.step(3);
  EXPECT_EQ(w.take(), Journal{}) << "staying inside reports nothing";

  ball.transform().setPosition({1.5f, 0, 0});  // touching the surface still counts
  w.step();
  EXPECT_EQ(w.take(), Journal{});
  ball.transform().setPosition({1.6f, 0, 0});
  w.step();
  EXPECT_EQ(w.take(), (Journal{"zone.leave(Ball)", "ball.leave(Zone)"}));
}

// Overlaps are sampled at steps and not swept between them. The ball goes from -5 to 5 by way of
// the zone's centre, but the steps find it only at the two ends, so nothing is reported.
TEST(PhysicsTriggers, APlaceHeldOnlyBetweenStepsIsNeverSeen) {
  PhysicsWorld w;
  w.sense(w.sphere("Zone", {0, 0, 0}, 1.0f, true), "zone");
  SceneObject& ball = w.mover("Ball", {-5, 0, 0});
  w.step();
  ball.transform().setPosition({0, 0, 0});
  w.engine.runFrame(0.01);  // no step in this frame
  ball.transform().setPosition({5, 0, 0});
  w.step();
  EXPECT_EQ(w.take(), Journal{});
}

TEST(PhysicsTriggers, DeactivationInsideIsSilentAndReactivationEntersAgain) {
  PhysicsWorld w;
  SceneObject& zone = w.sphere("Zone", {0, 0, 0}, 1.0f, true);
  w.sense(zone, "zone");
  SceneObject& ball = w.mover("Ball", {0, 0, 0});
  w.sense(ball, "ball");
  w.step();
  EXPECT_EQ(w.take(), (Journal{"zone.enter(Ball)", "ball.enter(Zone)"})) << "active at load inside: entered";

  // Going inactive drops the pair without a leave. The enter lines after reactivation show that it
  // was really forgotten and not just paused.
  ball.setActive(false);
  w.step(2);
  EXPECT_EQ(w.take(), Journal{}) << "no leave on either side";
  ball.setActive(true);
  w.step();
  EXPECT_EQ(w.take(), (Journal{"zone.enter(Ball)", "ball.enter(Zone)"}));

  zone.setActive(false);
  zone.setActive(true);  // off and on between two steps: the pair was forgotten
  w.step();
  EXPECT_EQ(w.take(), (Journal{"zone.enter(Ball)", "ball.enter(Zone)"}));

  w.engine.destroy(ball.ref());
  w.step(2);
  EXPECT_EQ(w.take(), Journal{}) << "destruction ends the pair silently";
}

// The ball never moves and the zone has no body, so the step itself has to notice that a static
// collider's place changed, here through its parent's transform.
TEST(PhysicsTriggers, ZoneMovedOntoAStillMoverIsEnteredAtTheNextStep) {
  PhysicsWorld w;
  SceneObject& holder = w.object("Holder", {10, 0, 0});
  SceneObject& zone = w.object("Zone", {10, 0, 0}, &holder);  // at the holder's place
  zone.addComponent<BoxCollider>()->isTrigger = true;
  w.sense(zone, "zone");
  w.mover("Ball", {0, 0, 0});
  w.step();
  EXPECT_EQ(w.take(), Journal{});
  holder.transform().setPosition({0, 0, 0});  // the parent moves, the zone with it
  w.step();
  EXPECT_EQ(w.take(), Journal{"zone.enter(Ball)"});
}

// A pair joins a zone and a moving object, not two colliders. Both of the car's spheres lie inside
// B, yet one enter is reported, and it names Car because the collider on the car itself comes
// before the one on Bumper.
TEST(PhysicsTriggers, PairsAreGroupedAndOrderedAndHandTheFirstOverlappingCollider) {
  PhysicsWorld w;
  SceneObject& a = w.sphere("A", {0, 0, 0}, 1.0f, true);
  SceneObject& b = w.sphere("B", {10, 0, 0}, 1.0f, true);
  w.sense(a, "a");
  w.sense(b, "b");
  // A moving object with two colliders: the one on its child comes later in depth-first order.
  SceneObject& car = w.object("Car", {10, 0, 0});
  car.addComponent<RigidBody>()->isKinematic = true;
  car.addComponent<SphereCollider>()->radius = 0.5f;
  SceneObject& bumper = w.object("Bumper", {10.5f, 0, 0}, &car);
  bumper.addComponent<SphereCollider>()->radius = 0.5f;
  w.sense(car, "car");
  w.step();
  EXPECT_EQ(w.take(), (Journal{"b.enter(Car)", "car.enter(B)"}));

  // Moving the car carries its child along, to x = 0.5. Ended pairs are reported before new ones:
  // B's leave comes ahead of A's enter although A was created first.
  car.transform().setPosition({0, 0, 0});
  w.step();
  EXPECT_EQ(w.take(), (Journal{"b.leave(Car)", "car.leave(B)", "a.enter(Car)", "car.enter(A)"}));
}

TEST(PhysicsTriggers, MovingTriggersMeetMovingObjectsAndZones) {
  PhysicsWorld w;
  SceneObject& point = w.sphere("Point", {0, 0, 0}, 0.5f, true);  // a waypoint
  w.sense(point, "point");
  SceneObject& watcher = w.mover("Watcher", {5, 0, 0}, 0.5f, true);
  w.sense(watcher, "watcher");
  SceneObject& player = w.mover("Player", {9, 0, 0});
  w.sense(player, "player");
  w.step();
  EXPECT_EQ(w.take(), Journal{});

  // The radii are 0.5 each, so centres closer than 1.0 overlap. The watcher at 0.5 reaches the
  // point at 0. The player at 1.2 is then 0.7 from the watcher but 1.2 from the point, so the
  // point reports nothing about the player.
  watcher.transform().setPosition({0.5f, 0, 0});  // trigger meets trigger zone
  w.step();
  EXPECT_EQ(w.take(), (Journal{"point.enter(Watcher)", "watcher.enter(Point)"}));
  player.transform().setPosition({1.2f, 0, 0});  // a solid mover meets the moving trigger
  w.step();
  EXPECT_EQ(w.take(), (Journal{"watcher.enter(Player)", "player.enter(Watcher)"}));
}

TEST(PhysicsTriggers, AReceiverDeactivatedDuringTheDispatchGetsNothingMore) {
  PhysicsWorld w;
  SceneObject& zone = w.sphere("Zone", {0, 0, 0}, 1.0f, true);
  SceneObject& ball = w.mover("Ball", {0, 0, 0});
  auto first = w.sense(zone, "zone");
  // The zone is static and therefore told first, so its hook runs before the ball's turn. The
  // ball's sensor must miss its own enter although both sides belong to the same pair.
  first->onEnter = [&] { ball.setActive(false); };
  w.sense(ball, "ball");
  w.step();
  EXPECT_EQ(w.take(), Journal{"zone.enter(Ball)"});
  ball.setActive(true);
  w.step();
  EXPECT_EQ(w.take(), (Journal{"zone.enter(Ball)"})) << "the pair is new again; the zone switches it off again";
}

TEST(PhysicsTriggers, AThrowingHookIsReportedAndTheOtherSideStillHears) {
  PhysicsWorld w;
  SceneObject& zone = w.sphere("Zone", {0, 0, 0}, 1.0f, true);
  // The exception must be caught around the single hook call. If it escaped further, the ball's
  // enter, which comes second, would be lost and the frame would be cut short.
  w.sense(zone, "zone")->onEnter = [] { throw std::runtime_error("boom"); };
  w.sense(w.mover("Ball", {0, 0, 0}), "ball");
  w.step();
  EXPECT_EQ(w.take(), (Journal{"zone.enter(Ball)", "ball.enter(Zone)"}));
  EXPECT_EQ(w.lines().back(), "F1 E Sensor.onTriggerEnter: boom");
}

TEST(PhysicsTriggers, DisabledBehavioursAndDisabledCollidersTakeNoPart) {
  PhysicsWorld w;
  SceneObject& zone = w.sphere("Zone", {0, 0, 0}, 1.0f, true);
  auto sensor = w.sense(zone, "zone");
  // Switching off the sensor silences the hook but does not stop the pair from forming. The missed
  // enter is not made up for once the sensor is on again, so the later leave is the first thing it
  // hears.
  sensor->setEnabled(false);
  SceneObject& ball = w.mover("Ball", {0, 0, 0});
  w.step();
  EXPECT_EQ(w.take(), Journal{});
  sensor->setEnabled(true);
  // Unlike deactivating the whole object, disabling just the collider ends the pair with a leave.
  // The ball at 0.1 is still well inside the zone, so the move cannot be the cause.
  ball.getComponent<Collider>()->setEnabled(false);
  ball.transform().setPosition({0.1f, 0, 0});
  w.step(2);
  EXPECT_EQ(w.take(), Journal{"zone.leave(Ball)"}) << "a disabled collider no longer overlaps";
}

TEST(PhysicsContacts, ABodyFallsOntoTheGroundRestsAndTouchesOnce) {
  PhysicsWorld w;
  SceneObject& ground = w.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  w.sense(ground, "ground");
  SceneObject& crate = w.box("Crate", {0, 3, 0}, {1, 1, 1});
  crate.addComponent<RigidBody>()->mass = 2.0f;
  w.sense(crate, "crate");
  // 150 steps are 3 seconds of game time, enough to fall and settle. The crate's half height is
  // 0.5 and the ground's top is at 0, so it rests at y = 0.5. A single begin on each side means
  // that settling does not flicker the contact.
  w.step(150);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(glm::length(crate.getComponent<RigidBody>()->velocity()), 0.0f, 0.05f);
  EXPECT_EQ(w.take(), (Journal{"ground.begin(Crate)", "crate.begin(Ground)"}));

  // Making the body kinematic first keeps gravity from pulling it down again after the move, so
  // the height can be compared exactly, and lifting it off still reports the end of the contact.
  crate.getComponent<RigidBody>()->isKinematic = true;
  crate.transform().setPosition({0, 5, 0});
  w.step(3);
  EXPECT_EQ(crate.transform().position().y, 5.0f) << "a kinematic body stays where it is put";
  EXPECT_EQ(w.take(), (Journal{"ground.end(Crate)", "crate.end(Ground)"}));
}

TEST(PhysicsContacts, ABodyTheSimulationLosesStaysPutWithOneErrorLine) {
  // Scene files cannot hold such a mass (the loader bounds it); code can still set one.
  PhysicsWorld w;
  w.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject& crate = w.box("Crate", {0, 3, 0}, {1, 1, 1});
  // The mass itself is finite, just under the largest float of about 3.4e38, but multiplying it by
  // almost anything above 1 overflows to infinity, from which NaN can follow.
  crate.addComponent<RigidBody>()->mass = 3e38f;
  w.step(60);
  const glm::vec3 p = crate.transform().position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "never a NaN position";
  EXPECT_LE(p.y, 3.0f);
  int errors = 0;
  // Searches inside the line because log lines begin with a frame prefix. Counting over all 60
  // frames is what shows that the error is not repeated.
  for (const std::string& line : w.lines())
    if (line.find(" E Crate: RigidBody: the physics step gave a position that is not a number") != std::string::npos) ++errors;
  EXPECT_EQ(errors, 1) << "one line, not one a frame";
}

TEST(PhysicsContacts, TriggersAreNotContactsAndDoNotBlock) {
  PhysicsWorld w;
  w.box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  // The mist spans y 1.5 to 2.5. The ball starts above it with its lowest point at 3.5 and comes
  // to rest with its top at 1.0, so it has fully left by the end.
  w.sense(w.box("Mist", {0, 2, 0}, {4, 1, 4}, /*trigger=*/true), "mist");
  SceneObject& ball = w.sphere("Ball", {0, 4, 0}, 0.5f, false);
  ball.addComponent<RigidBody>();
  w.step(120);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "fell through the trigger onto the ground";
  EXPECT_EQ(w.take(), (Journal{"mist.enter(Ball)", "mist.leave(Ball)"}));
}

// One ray and its expected result. `distance` is in world units along the normalised direction,
// and is not looked at when `hit` is null.
struct RayCase {
  const char* name;
  glm::vec3 origin, dir;
  float length;
  uint32_t mask;
  TriggerQuery triggers;
  const char* hit;  // nullptr: nothing
  float distance;
};

TEST(PhysicsQueries, RayStopsAtTheNearestSolidAndPassesTriggers) {
  // No step is run before the rays are cast, so queries have to work from the objects' current
  // places and not from what the last step saw.
  PhysicsWorld w;
  w.box("Wall", {0, 0, 5}, {4, 4, 1});                        // near face at z 4.5
  w.box("FarWall", {0, 0, 9}, {4, 4, 1});
  w.sphere("Zone", {0, 0, 2}, 1.0f, true);                   // a trigger in front
  SceneObject& glass = w.box("Glass", {0, 0, -3}, {4, 4, 1});
  glass.setLayer(3);
  // Rays starting at the origin begin inside this ball and must pass out of it unreported. The ray
  // from z = -1.5 starts outside and meets its surface at -0.5, a distance of 1.0.
  w.sphere("Ball", {0, 0, 0}, 0.5f, false);                   // contains the origin
  // Clears bit 3 and leaves the others set, so Glass, on layer 3, is the one object here that the
  // mask leaves out.
  const uint32_t notLayer3 = kAllLayers & ~(1u << 3);
  const RayCase cases[] = {
      {"nearest solid, through the trigger", {0, 0, 0}, {0, 0, 1}, 20, kAllLayers, TriggerQuery::Ignore, "Wall", 4.5f},
      {"triggers when asked", {0, 0, 0}, {0, 0, 1}, 20, kAllLayers, TriggerQuery::Collide, "Zone", 1.0f},
      {"exactly at the length", {0, 0, 0}, {0, 0, 1}, 4.5f, kAllLayers, TriggerQuery::Ignore, "Wall", 4.5f},
      {"short of it", {0, 0, 0}, {0, 0, 1}, 4.49f, kAllLayers, TriggerQuery::Ignore, nullptr, 0},
      {"direction need not be unit", {0, 0, 0}, {0, 0, 7}, 20, kAllLayers, TriggerQuery::Ignore, "Wall", 4.5f},
      {"layer in the mask", {0, 0, 0}, {0, 0, -1}, 20, kAllLayers, TriggerQuery::Ignore, "Glass", 2.5f},
      {"layer masked out", {0, 0, 0}, {0, 0, -1}, 20, notLayer3, TriggerQuery::Ignore, nullptr, 0},
      {"from outside the ball", {0, 0, -1.5f}, {0, 0, 1}, 20, kAllLayers, TriggerQuery::Ignore, "Ball", 1.0f},
      {"missing everything", {0, 10, 0}, {0, 1, 0}, 20, kAllLayers, TriggerQuery::Collide, nullptr, 0},
  };
  for (const RayCase& c : cases) {
    auto hit = w.physics->raycast(c.origin, c.dir, c.length, c.mask, c.triggers);
    if (!c.hit) {
      // The streamed message is evaluated only when the expectation fails, which is exactly when
      // there is a hit, so the dereference never touches an empty result.
      EXPECT_FALSE(hit) << c.name << ": hit " << hit->collider->object().name();
      continue;
    }
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->collider->object().name(), c.hit) << c.name;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    // Rebuilds the hit point from the normalised direction. With the direction of length 7, a
    // distance measured in multiples of the raw vector would miss both this check and the one
    // above.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.dir) * c.distance)), 0.0f, 1e-4f) << c.name;
  }
}

TEST(PhysicsQueries, RayHitsRotatedBoxesAndCapsules) {
  PhysicsWorld w;
  SceneObject& diamond = w.box("Diamond", {0, 0, 5}, {2, 2, 2});
  // Turned by 45 degrees, the box points a vertical edge at the origin. That edge is sqrt(2) from
  // the centre instead of 1, so the ray stops at about 3.586.
  diamond.transform().setLocalEulerAngles({0, 45, 0});
  SceneObject& post = w.object("Post", {5, 0, 0});
  auto cap = post.addComponent<CapsuleCollider>();
  cap->radius = 0.5f;
  // The height includes both caps, so the top cap's centre is at y = 2 - 0.5 = 1.5. A ray at 1.9
  // passes 0.4 above it, where the half chord is sqrt(0.25 - 0.16) = 0.3, giving a hit at 4.7. A
  // ray at 2.1 clears the top at 2.0.
  cap->height = 4.0f;
  auto hit = w.physics->raycast({0, 0, 0}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(2.0f), 1e-4f);
  hit = w.physics->raycast({0, 1.9f, 0}, {1, 0, 0}, 20);  // near the top cap
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->object().name(), "Post");
  EXPECT_NEAR(hit->distance, 5.0f - std::sqrt(0.25f - 0.4f * 0.4f), 1e-4f);
  EXPECT_FALSE(w.physics->raycast({0, 2.1f, 0}, {1, 0, 0}, 20)) << "above the capsule";
}

TEST(PhysicsQueries, OverlapSphereReturnsEachMatchOnceInDepthFirstOrder) {
  PhysicsWorld w;
  SceneObject& group = w.object("Group", {0, 0, 0});
  SceneObject& second = w.object("Second", {1, 0, 0}, &group);
  second.addComponent<SphereCollider>();
  second.addComponent<BoxCollider>();  // two colliders on one object: component order
  w.sphere("Third", {-1, 0, 0}, 0.5f, false);
  w.sphere("Trigger", {0, 1, 0}, 0.5f, true);
  SceneObject& hidden = w.sphere("Hidden", {0, -1, 0}, 0.5f, false);
  hidden.setLayer(8);
  w.sphere("Touching", {2.5f, 0, 0}, 0.5f, false);  // exactly touching the query sphere
  w.sphere("Apart", {2.6f, 0, 0}, 0.5f, false);
  SceneObject& first = w.object("First", {0, 0, 0});
  // Reparenting puts it last among Group's children. That moves it ahead of Third in depth-first
  // order, although it was created after it.
  first.setParent(&group);  // now after Second
  first.addComponent<BoxCollider>();

  // The type name is part of the text because Second holds two colliders, which the object name
  // alone could not tell apart.
  auto names = [](const std::vector<Ref<Collider>>& list) {
    std::vector<std::string> out;
    for (auto& c : list) out.push_back(c->object().name() + ":" + c->typeName());
    return out;
  };
  // By default triggers are left out and layer 8 is included. Touching's nearest point is at 2.5 -
  // 0.5 = 2.0, exactly the query radius, and counts; Apart's is at 2.1 and does not.
  EXPECT_EQ(names(w.physics->overlapSphere({0, 0, 0}, 2.0f)),
            (std::vector<std::string>{"Second:SphereCollider", "Second:BoxCollider", "First:BoxCollider",
                                      "Third:SphereCollider", "Hidden:SphereCollider", "Touching:SphereCollider"}));
  EXPECT_EQ(names(w.physics->overlapSphere({0, 0, 0}, 2.0f, 1u << 8, TriggerQuery::Collide)),
            (std::vector<std::string>{"Hidden:SphereCollider"}));
  EXPECT_EQ(names(w.physics->overlapSphere({0, 1.2f, 0}, 0.1f, kAllLayers, TriggerQuery::Collide)),
            (std::vector<std::string>{"Trigger:SphereCollider"}));
  // The query follows with no step in between, so deactivation has to take effect for queries at
  // once.
  hidden.setActive(false);
  EXPECT_EQ(names(w.physics->overlapSphere({0, -1, 0}, 0.1f)), std::vector<std::string>{});
}

}  // namespace

namespace {

WorldShape sphereAt(glm::vec3 c, float r) {
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}
// Takes half extents, unlike the full size of a BoxCollider, and a yaw in degrees about the y
// axis.
WorldShape boxAt(glm::vec3 c, glm::vec3 half, float yaw = 0.0f) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = c;
  s.halfExtents = half;
  s.rotation = eulerToQuat({0, yaw, 0});
  return s;
}
// `halfSegment` runs from the centre to a cap's centre and leaves the cap out: radius 0.5 with
// half segment 1 reaches 1.5 from the centre. The axis may have any length except zero, which
// cannot be normalised.
WorldShape capsuleAt(glm::vec3 c, float r, float halfSegment, glm::vec3 axis) {
  WorldShape s;
  s.kind = ShapeKind::Capsule;
  s.center = c;
  s.radius = r;
  s.halfSegment = halfSegment;
  s.axis = glm::normalize(axis);
  return s;
}

TEST(PhysicsShapes, DistancesBetweenEveryKindOfShape) {
  struct Case {
    const char* name;
    WorldShape a, b;
    float distance;
  };
  const glm::vec3 y(0, 1, 0), x(1, 0, 0);
  const Case cases[] = {
      {"spheres apart", sphereAt({0, 0, 0}, 1), sphereAt({3, 0, 0}, 1), 1.0f},
      {"spheres touching", sphereAt({0, 0, 0}, 1), sphereAt({2, 0, 0}, 1), 0.0f},
      {"sphere beside a box face", sphereAt({2, 0, 0}, 0.5f), boxAt({0, 0, 0}, {1, 1, 1}), 0.5f},
      {"sphere off a box corner", sphereAt({2, 2, 0}, 0.5f), boxAt({0, 0, 0}, {1, 1, 1}), std::sqrt(2.0f) - 0.5f},
      {"sphere off a turned box", sphereAt({2, 0, 0}, 0.5f), boxAt({0, 0, 0}, {1, 1, 1}, 45), 1.5f - std::sqrt(2.0f)},
      {"parallel capsules", capsuleAt({0, 0, 0}, 0.5f, 1, y), capsuleAt({2, 0.5f, 0}, 0.5f, 1, y), 1.0f},
      {"crossed capsules", capsuleAt({0, 0, 0}, 0.5f, 1, y), capsuleAt({0, 0, 1.5f}, 0.25f, 1, x), 0.75f},
      {"capsule end to sphere", capsuleAt({0, 0, 0}, 0.5f, 1, y), sphereAt({0, 2.5f, 0}, 0.5f), 0.5f},
      {"boxes apart", boxAt({0, 0, 0}, {1, 1, 1}), boxAt({3, 0, 0}, {1, 1, 1}), 1.0f},
      {"turned box corner to a box", boxAt({0, 0, 0}, {1, 1, 1}), boxAt({3, 0, 0}, {1, 1, 1}, 45), 2.0f - std::sqrt(2.0f)},
      {"capsule beside a box", capsuleAt({2, 0, 0}, 0.5f, 1, y), boxAt({0, 0, 0}, {1, 1, 1}), 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(shapeDistance(c.a, c.b), c.distance, 2e-3f) << c.name;
    // The distance must not depend on argument order, which matters because pairs of different
    // kinds can arrive either way round.
    EXPECT_NEAR(shapeDistance(c.b, c.a), c.distance, 2e-3f) << c.name << " (swapped)";
  }
  // Overlap is told by a negative result, and only the sign is checked. A box lying wholly inside
  // a capsule must also come out negative, not as the positive gap between their surfaces.
  EXPECT_LT(shapeDistance(boxAt({0, 0, 0}, {1, 1, 1}), boxAt({1.5f, 0, 0}, {1, 1, 1}, 30)), 0.0f) << "overlapping boxes";
  EXPECT_LT(shapeDistance(capsuleAt({0, 0, 0}, 0.5f, 1, y), boxAt({0, 0, 0}, {0.2f, 0.2f, 0.2f})), 0.0f)
      << "a box inside a capsule";
}

TEST(PhysicsMovers, ABodyAddedOrRemovedAtRunTimeMovesItsCollidersBetweenStaticAndMoving) {
  PhysicsWorld w;
  SceneObject& zone = w.sphere("Zone", {0, 0, 0}, 1.0f, true);
  w.sense(zone, "zone");
  SceneObject& crate = w.box("Crate", {0, 0, 0}, {1, 1, 1});  // static inside a zone: no pair
  w.step();
  EXPECT_EQ(w.take(), Journal{});
  // Adding the body turns the crate's existing collider from static to moving. It has not changed
  // place, so the enter comes from that change alone.
  auto body = crate.addComponent<RigidBody>();
  body->isKinematic = true;
  w.step();
  EXPECT_EQ(w.take(), Journal{"zone.enter(Crate)"}) << "the crate moves now";
  // Destroys the crate itself, not just its body, and does so before the next step runs. The zone
  // therefore hears no leave.
  w.engine.destroyImmediate(body.as<Component>()->objectRef());
  w.step();
  EXPECT_EQ(w.take(), Journal{}) << "gone with its object, silently";
}

TEST(PhysicsContacts, TwoKinematicMoversTouchAndAStaticSolidDoesNotPairWithAZone) {
  PhysicsWorld w;
  SceneObject& car = w.mover("Car", {0, 0, 0});
  w.sense(car, "car");
  SceneObject& walker = w.mover("Walker", {5, 0, 0});
  w.sense(walker, "walker");
  // Wall and Zone overlap at z = 10, but neither has a body. Both carry sensors, so a wrongly
  // formed pair would show up in the empty check below.
  w.sense(w.box("Wall", {0, 0, 10}, {1, 1, 1}), "wall");
  w.sense(w.sphere("Zone", {0, 0, 10}, 2.0f, true), "zone");
  w.step();
  EXPECT_EQ(w.take(), Journal{});
  // The radii add up to 1.0, so there is a gap of 0.005 and the two still count as touching. Both
  // sides move, so the static side first rule does not settle the order here; the car, created
  // first, is told first.
  walker.transform().setPosition({1.005f, 0, 0});  // within the contact distance
  w.step();
  EXPECT_EQ(w.take(), (Journal{"car.begin(Walker)", "walker.begin(Car)"}));
  walker.transform().setPosition({1.5f, 0, 0});
  w.step();
  EXPECT_EQ(w.take(), (Journal{"car.end(Walker)", "walker.end(Car)"}));
}

}  // namespace

namespace {

// Thirty movers sweeping through a field of zones and past each other, driven the same way twice.
Journal crowdJournal() {
  PhysicsWorld w;
  // Eight columns by five rows of zones, 2 apart with radius 0.6, covering x 0 to 14 and z 0 to 8.
  // Neighbouring zones stay 0.8 apart.
  for (int i = 0; i < 40; ++i) w.sense(w.sphere("Zone" + std::to_string(i), {float(i % 8) * 2, 0, float(i / 8) * 2}, 0.6f, true), "z" + std::to_string(i));
  std::vector<SceneObject*> movers;
  for (int i = 0; i < 30; ++i) {
    // Every third mover is a trigger, so the run mixes trigger and solid movers, and contacts as
    // well as trigger events. These starting places are overwritten before the first step.
    SceneObject& m = w.mover("M" + std::to_string(i), {float(i % 5), 0, float(i / 5)}, 0.4f, i % 3 == 0);
    w.sense(m, "m" + std::to_string(i));
    movers.push_back(&m);
  }
  for (int s = 0; s < 60; ++s) {
    for (size_t i = 0; i < movers.size(); ++i) {
      // The path depends only on the step and the mover's index, with no clock or random source,
      // so two runs get identical inputs. The sine and cosine sweep the movers over the same area
      // as the zones.
      const float t = 0.05f * float(s) + float(i);
      movers[i]->transform().setPosition({7 + 7 * std::sin(t), 0, 4 + 4 * std::cos(1.3f * t)});
    }
    w.step();
  }
  return w.take();
}

TEST(PhysicsTriggers, TheSameInputsGiveTheSameNotificationsInTheSameOrder) {
  const Journal first = crowdJournal();
  // Guards the comparison below from passing on two empty or nearly empty journals.
  EXPECT_GT(first.size(), 200u);
  // The second run builds a whole new world, so an order that hung on memory addresses or on state
  // left from the first run could show up as a difference.
  EXPECT_EQ(crowdJournal(), first);
}

}  // namespace
