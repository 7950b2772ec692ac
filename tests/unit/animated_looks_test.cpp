// How figures and cars move when drawn: the gait a pace gives, a figure's bob, breath, talk and angry
// look over frames, its face, and a car's wheels. Without OpenGL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"
#include "platform/core/platform_types.h"
#include "platform/packages/car_controller.h"
#include "platform/view/shape.h"
#include "platform/animation/swing_motion.h"
#include "render/gl/animated_looks.h"
#include "render/gl/frame_scene.h"
#include "scene_fixture.h"

namespace {

using hd::ParameterKind;
using hd::UnitMesh;

constexpr double kFrame = 1.0 / 60;
constexpr float kPi = std::numbers::pi_v<float>;

glm::vec3 apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

void expectNear(glm::vec3 got, glm::vec3 want, float eps = 1e-3f) {
  EXPECT_LT(glm::length(got - want), eps) << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x
                                          << ", " << want.y << ", " << want.z << ")";
}

TEST(Gait, FollowsThePaceStillAtZeroWalkingAtAHalfRunningAtOne) {
  struct Case {
    float speed;
    float bob, rate, sway;
  };
  const Case cases[] = {{0.0f, 0, 0, 0},          {-1.0f, 0, 0, 0},         {std::nanf(""), 0, 0, 0},
                        {0.25f, 0.0175f, 1.8f, 1}, {0.5f, 0.035f, 1.8f, 2},  {0.75f, 0.0525f, 2.2f, 2.75f},
                        {1.0f, 0.07f, 2.6f, 3.5f},   {3.0f, 0.07f, 2.6f, 3.5f}};
  for (const Case& c : cases) {
    const hd::Gait g = hd::gaitFor(c.speed);
    EXPECT_NEAR(g.bobHeight, c.bob, 1e-5f) << "speed " << c.speed;
    EXPECT_NEAR(g.stepsPerSecond, c.rate, 1e-5f) << "speed " << c.speed;
    EXPECT_NEAR(g.swayDegrees, c.sway, 1e-5f) << "speed " << c.speed;
  }
}

// A child standing at (2, 0, 5) facing +z, with the character controller's parameters: a capsule body
// and a sphere head on children, as the gameplay scene builds its characters.
struct Figure {
  hd::Engine engine;
  hd::ObjectRef root, body, head;
  hd::Ref<hd::Animator> animator;
  hd::FrameLooks looks;

  explicit Figure(bool talks = true) {
    auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
    std::vector<hd::AnimatorParameter> params{{"Speed", ParameterKind::Float}, {"Angry", ParameterKind::Bool}};
    if (talks) params.insert(params.end(), {{"Talk", ParameterKind::Trigger}, {"Idle", ParameterKind::Trigger}});
    animation.library().add({"figure", params});
    root = engine.createObject("Kid");
    root->transform().setPosition({2, 0, 5});
    animator = root->addComponent<hd::Animator>();
    animator->setControllerName("figure");
    body = engine.createObject("Body", root.get());
    body->transform().setLocalPosition({0, 0.5f, 0});
    auto capsule = body->addComponent<hd::Shape>();
    capsule->kind = hd::ShapeKind::Capsule;
    capsule->size = {0.4f, 1.0f, 0.4f};
    head = engine.createObject("Head", body.get());
    head->transform().setLocalPosition({0, 0.6f, 0});
    auto sphere = head->addComponent<hd::Shape>();
    sphere->kind = hd::ShapeKind::Sphere;
    sphere->size = {0.25f, 0.25f, 0.25f};
    sphere->color = kSkin;
  }
  hd::FrameScene frame() {
    engine.runFrame(kFrame);
    return hd::collectFrameScene(engine, 1.0f, looks);
  }
  // The head's draw: the first sphere after the capsule's three parts.
  static const hd::ShapeDraw& headOf(const hd::FrameScene& s) { return s.shapes.at(3); }
  static glm::vec3 headCentre(const hd::FrameScene& s) { return apply(headOf(s).model, {0, 0, 0}); }
  static constexpr hd::Color kSkin{0.95f, 0.79f, 0.65f, 1.0f};
};

// How high the head rises over `frames` frames above its lowest, and how many times it tops out.
struct Bounce {
  float height = 0;
  int peaks = 0;
};
Bounce bounce(Figure& f, int frames) {
  std::vector<float> ys;
  for (int i = 0; i < frames; ++i) ys.push_back(Figure::headCentre(f.frame()).y);
  Bounce b;
  b.height = *std::max_element(ys.begin(), ys.end()) - *std::min_element(ys.begin(), ys.end());
  for (size_t i = 1; i + 1 < ys.size(); ++i)
    if (ys[i] > ys[i - 1] + 1e-5f && ys[i] >= ys[i + 1]) ++b.peaks;
  return b;
}

TEST(FigureLooks, TheWalkBobFollowsSpeedAndNeverSinksBelowTheFloor) {
  struct Case {
    float speed;
    float height;  // of the bob, metres
    int peaks;     // steps in 5 seconds
  };
  for (const Case& c : {Case{0.5f, 0.035f, 9}, Case{1.0f, 0.07f, 13}}) {
    Figure f;
    f.animator->setFloat("Speed", c.speed);
    const float standing = 0.5f + 0.6f + 0.0f;  // body and head offsets
    const Bounce b = bounce(f, 300);
    EXPECT_NEAR(b.height, c.height, 0.004f) << "speed " << c.speed;
    EXPECT_NEAR(b.peaks, c.peaks, 1) << "speed " << c.speed;
    const hd::FrameScene s = f.frame();
    EXPECT_GE(Figure::headCentre(s).y, standing - 1e-4f) << "the bob only lifts";
  }
  Figure still;
  const Bounce b = bounce(still, 300);
  EXPECT_LE(b.height, hd::kBreathDepth * 1.2f) << "standing still only breathes";
  EXPECT_GT(b.height, 0.002f) << "standing still breathes";
  EXPECT_LE(b.peaks, 2) << "slowly";
}

TEST(FigureLooks, AChangeOfPaceEasesInWithoutAJump) {
  Figure f;
  f.animator->setFloat("Speed", 1.0f);
  // The most the head moves in one frame of a steady run, then when the figure stops and starts.
  auto biggestMove = [&](int frames) {
    float last = Figure::headCentre(f.frame()).y, biggest = 0;
    for (int i = 0; i < frames; ++i) {
      const float y = Figure::headCentre(f.frame()).y;
      biggest = std::max(biggest, std::abs(y - last));
      last = y;
    }
    return biggest;
  };
  const float running = biggestMove(60);
  f.animator->setFloat("Speed", 0.0f);
  EXPECT_LT(biggestMove(60), 1.6f * running) << "stopping";
  EXPECT_LT(bounce(f, 120).height, 0.02f) << "and it comes to rest";
  f.animator->setFloat("Speed", 1.0f);
  EXPECT_LT(biggestMove(60), 1.6f * running) << "starting again";
}

TEST(FigureLooks, TheFigureSwaysAndTheFaceIsOnTheHeadsFrontWhereverItTurns) {
  Figure f;
  f.root->transform().setLocalEulerAngles({0, 180, 0});  // facing -z
  const hd::FrameScene s = f.frame();
  const glm::vec3 head = Figure::headCentre(s);
  // Face parts follow the head: two eyes, a nose, a mouth (it talks), all in front of it.
  ASSERT_EQ(s.shapes.size(), 3u + 1u + 4u);
  for (size_t i = 4; i < s.shapes.size(); ++i) {
    const glm::vec3 at = apply(s.shapes[i].model, {0, 0, 0});
    EXPECT_LT(at.z, head.z - 0.08f) << "face part " << i << " is on the -z side the figure faces";
    EXPECT_NEAR(glm::length(at - head), 0.125f, 0.02f) << "on the head's surface";
  }
  EXPECT_EQ(s.shapes[4].color, hd::kFaceDark) << "an eye";
  EXPECT_EQ(s.shapes.back().mesh, UnitMesh::Box) << "the mouth";

  Figure running;
  running.animator->setFloat("Speed", 1.0f);
  float left = 0, right = 0;
  for (int i = 0; i < 120; ++i) {
    const float x = Figure::headCentre(running.frame()).x - 2.0f;
    left = std::min(left, x);
    right = std::max(right, x);
  }
  EXPECT_NEAR(right, 1.1f * std::sin(glm::radians(3.5f)), 0.01f) << "sways to its right";
  EXPECT_NEAR(left, -1.1f * std::sin(glm::radians(3.5f)), 0.01f) << "and to its left";
}

TEST(FigureLooks, AnAngryFigureFlushesAndFrowns) {
  Figure f;
  for (bool angry : {false, true, false}) {
    f.animator->setBool("Angry", angry);
    const hd::FrameScene s = f.frame();
    const hd::Color head = Figure::headOf(s).color;
    const auto boxes = std::count_if(s.shapes.begin(), s.shapes.end(), [](auto& d) { return d.mesh == UnitMesh::Box; });
    if (!angry) {
      EXPECT_EQ(head, Figure::kSkin);
      EXPECT_EQ(boxes, 1) << "only the mouth";
      continue;
    }
    EXPECT_GT(head.r - head.g, Figure::kSkin.r - Figure::kSkin.g + 0.2f) << "redder";
    EXPECT_EQ(boxes, 3) << "the mouth and two brows";
    // The brows slope down towards the middle of the face.
    for (const hd::ShapeDraw& d : s.shapes) {
      if (d.mesh != UnitMesh::Box || d.color != hd::kFaceDark) continue;
      const glm::vec3 inner = apply(d.model, {0.5f, 0, 0}), outer = apply(d.model, {-0.5f, 0, 0});
      const bool leftBrow = apply(d.model, {0, 0, 0}).x < 2.0f;
      EXPECT_LT(leftBrow ? inner.y : outer.y, leftBrow ? outer.y : inner.y) << "frowning";
    }
  }
}

TEST(FigureLooks, AFigureTalksAfterTalkUntilIdleOrForAWhile) {
  Figure f;
  auto mouthHeights = [&](int frames) {
    std::vector<float> h;
    for (int i = 0; i < frames; ++i) {
      const hd::FrameScene s = f.frame();
      h.push_back(glm::length(glm::vec3(s.shapes.back().model[1])));
    }
    return std::pair(*std::min_element(h.begin(), h.end()), *std::max_element(h.begin(), h.end()));
  };
  auto [shutMin, shutMax] = mouthHeights(30);
  EXPECT_NEAR(shutMin, shutMax, 0.03f * shutMin) << "a silent mouth stays shut (it only breathes)";

  f.animator->setTrigger("Talk");
  auto [talkMin, talkMax] = mouthHeights(60);
  EXPECT_GT(talkMax, 2 * talkMin) << "it opens and closes";
  EXPECT_TRUE(f.looks.pose(*f.animator).talking);

  f.animator->setTrigger("Idle");
  auto [idleMin, idleMax] = mouthHeights(30);
  EXPECT_NEAR(idleMin, idleMax, 0.03f * shutMin) << "Idle stops it";
  EXPECT_NEAR(idleMin, shutMin, 0.03f * shutMin);

  f.animator->setTrigger("Talk");
  mouthHeights(static_cast<int>(hd::kTalkSeconds * 60) + 2);
  EXPECT_FALSE(f.looks.pose(*f.animator).talking) << "a line is over after kTalkSeconds";
}

// FrameLooks forgets a figure that was not drawn for a frame; when it sees the figure again, or a fresh
// FrameLooks sees it, a Talk of an earlier frame is an old line, not a new one.
TEST(FigureLooks, AFigureFirstPosedAfterItsTalkFrameIsNotTalking) {
  Figure f;
  f.engine.runFrame(kFrame);
  f.animator->setTrigger("Talk");  // fired in this frame
  f.looks.beginFrame(f.engine.time());
  EXPECT_TRUE(f.looks.pose(*f.animator).talking) << "first posed in the Talk's own frame: it talks";
  f.frame();
  EXPECT_TRUE(f.looks.pose(*f.animator).talking);

  hd::FrameLooks fresh;
  fresh.beginFrame(f.engine.time());
  EXPECT_FALSE(fresh.pose(*f.animator).talking) << "a fresh FrameLooks";

  f.root->setActive(false);
  f.frame();
  f.frame();
  ASSERT_EQ(f.looks.size(), 0u);
  f.root->setActive(true);
  EXPECT_FALSE(f.looks.pose(*f.animator).talking) << "back in view after a frame unposed";
  f.frame();
  EXPECT_FALSE(f.looks.pose(*f.animator).talking);

  f.animator->setTrigger("Talk");
  f.frame();
  EXPECT_TRUE(f.looks.pose(*f.animator).talking) << "a new Talk after that is a new line";
}

TEST(FigureLooks, AFigureThatDoesNotTalkHasNoMouthAndADarkNose) {
  Figure dog(false);
  const hd::FrameScene s = dog.frame();
  ASSERT_EQ(s.shapes.size(), 3u + 1u + 3u) << "eyes and a nose";
  EXPECT_EQ(s.shapes.back().color, hd::kFaceDark);
}

TEST(FigureLooks, FiguresNoLongerDrawnAreForgotten) {
  Figure f;
  f.frame();
  EXPECT_EQ(f.looks.size(), 1u);
  f.root->setActive(false);
  f.frame();
  f.frame();
  EXPECT_EQ(f.looks.size(), 0u);
}

// A sprinkler: a prop whose "Spray" shows its "Water" child (and what is under it) for two seconds.
struct Sprinkler {
  hd::Engine engine;
  hd::ObjectRef root, water, drop;
  hd::Ref<hd::Animator> animator;
  hd::FrameLooks looks;

  Sprinkler() {
    auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
    animation.library().add({"sprinkler", {{"Spray", ParameterKind::Trigger}}, {{"Spray", "Water", 2.0f}}});
    root = engine.createObject("Sprinkler");
    animator = root->addComponent<hd::Animator>();
    animator->setControllerName("sprinkler");
    root->addComponent<hd::Shape>()->kind = hd::ShapeKind::Cylinder;
    water = engine.createObject("Water", root.get());
    water->addComponent<hd::Shape>()->kind = hd::ShapeKind::Sphere;
    drop = engine.createObject("Drop", water.get());
    drop->addComponent<hd::Shape>()->kind = hd::ShapeKind::Sphere;
  }
  hd::FrameScene frame() {
    engine.runFrame(kFrame);
    return hd::collectFrameScene(engine, 1.0f, looks);
  }
};

TEST(PropLooks, ATriggerShowsItsChildForTheMotionsSecondsAndThePropStandsStill) {
  Sprinkler p;
  const hd::FrameScene before = p.frame();
  ASSERT_EQ(before.shapes.size(), 1u) << "the water is hidden until the trigger";
  for (int i = 0; i < 30; ++i)
    EXPECT_EQ(p.frame().shapes.at(0).model, before.shapes[0].model) << "a prop neither breathes nor bobs";

  p.animator->setTrigger("Spray");
  EXPECT_EQ(p.frame().shapes.size(), 3u) << "the water and what is under it show";
  for (int i = 0; i < 2 * 60 - 3; ++i) ASSERT_EQ(p.frame().shapes.size(), 3u) << "frame " << i;
  for (int i = 0; i < 3; ++i) p.frame();
  EXPECT_EQ(p.frame().shapes.size(), 1u) << "off after two seconds";

  p.animator->setTrigger("Spray");
  p.frame();
  hd::FrameLooks fresh;
  EXPECT_EQ(hd::collectFrameScene(p.engine, 1.0f, fresh).shapes.size(), 1u)
      << "a fresh FrameLooks takes a trigger of an earlier frame as over";
  EXPECT_EQ(p.frame().shapes.size(), 3u) << "while the one that saw it keeps the water on";
}

// The swing of a door over its motion: open by a quarter of the way, held open, shut at the end; never
// past fully open, and nothing outside the motion or for nonsense.
TEST(PropLooks, ASwingOpensQuicklyHoldsAndShutsWithinItsSeconds) {
  struct Case {
    float elapsed, seconds, share;
  };
  for (const Case& c : {Case{0, 1.5f, 0}, Case{1.5f * hd::kSwingOpenShare, 1.5f, 1}, Case{0.5f, 1.0f, 1},
                        Case{hd::kSwingHoldShare, 1.0f, 1}, Case{1.5f, 1.5f, 0}, Case{-0.1f, 1.0f, 0}, Case{3, 1, 0},
                        Case{0.5f, 0, 0}, Case{std::nanf(""), 1, 0}, Case{0.5f, std::nanf(""), 0}})
    EXPECT_NEAR(hd::swingShare(c.elapsed, c.seconds), c.share, 1e-5f) << c.elapsed << " of " << c.seconds;
  // Rising all the way open, falling all the way shut, with no jump larger than a frame's worth.
  float last = 0.0f;
  for (int i = 1; i <= 90; ++i) {
    const float share = hd::swingShare(i / 60.0f, 1.5f);
    if (i / 60.0f < 1.5f * hd::kSwingOpenShare) {
      EXPECT_GT(share, last) << i;
    }
    if (i / 60.0f > 1.5f * hd::kSwingHoldShare) {
      EXPECT_LE(share, last) << i;
    }
    EXPECT_LE(std::abs(share - last), 0.2f) << i;
    EXPECT_LE(share, 1.0f);
    last = share;
  }
}

// A car look's door: the leaf behind its hinge swings out (to -x) and back over the motion's seconds,
// about the hinge, while the rest of the prop stands still.
TEST(PropLooks, ASwingTriggerTurnsItsChildAboutItsHingeAndBack) {
  hd::Engine engine;
  auto& animation = static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()));
  hd::AnimatorController car{"car", {{"Door", ParameterKind::Trigger}}};
  car.motions.push_back({"Door", "DriverDoor", 1.0f, hd::TriggerMotion::Kind::Swing, 90.0f});
  animation.library().add(car);
  hd::ObjectRef look = engine.createObject("Look");
  look->transform().setPosition({10, 0, 0});
  auto animator = look->addComponent<hd::Animator>();
  animator->setControllerName("car");
  look->addComponent<hd::Shape>()->kind = hd::ShapeKind::Box;
  hd::ObjectRef hinge = engine.createObject("DriverDoor", look.get());
  hinge->transform().setLocalPosition({-0.9f, 0, 1});
  hd::ObjectRef leaf = engine.createObject("Panel", hinge.get());
  leaf->transform().setLocalPosition({0, 0, -0.6f});
  leaf->addComponent<hd::Shape>()->kind = hd::ShapeKind::Box;
  hd::FrameLooks looks;
  auto frame = [&] {
    engine.runFrame(kFrame);
    return hd::collectFrameScene(engine, 1.0f, looks);
  };
  auto leafAt = [](const hd::FrameScene& f) { return glm::vec3(f.shapes.at(1).model[3]); };
  const glm::vec3 shut = leafAt(frame());
  EXPECT_NEAR(glm::distance(shut, glm::vec3(9.1f, 0, 0.4f)), 0.0f, 1e-4f);
  animator->setTrigger("Door");
  glm::vec3 open = shut;
  for (int i = 0; i < 60; ++i) {
    const hd::FrameScene f = frame();
    EXPECT_EQ(glm::vec3(f.shapes[0].model[3]), glm::vec3(10, 0, 0)) << "the body stands still";
    const glm::vec3 at = leafAt(f);
    EXPECT_NEAR(glm::distance(glm::vec2(at.x, at.z), glm::vec2(9.1f, 1.0f)), 0.6f, 1e-3f) << "about the hinge, frame " << i;
    if (at.x < open.x) open = at;
  }
  EXPECT_NEAR(open.x, 9.1f - 0.6f, 1e-3f) << "fully open: at right angles, outward";
  EXPECT_NEAR(open.z, 1.0f, 1e-3f);
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_NEAR(glm::distance(leafAt(frame()), shut), 0.0f, 1e-4f) << "shut again after its second";
}

TEST(WheelLooks, SpinFollowsTheDistanceRolledAndSteeringTurnsToTheRight) {
  struct Case {
    float distance, radius, spin;
  };
  for (const Case& c : {Case{0, 0.33f, 0}, Case{0.33f * kPi / 2, 0.33f, kPi / 2}, Case{-0.66f, 0.33f, -2},
                        Case{1, 0, 0}, Case{std::nanf(""), 0.3f, 0}})
    EXPECT_NEAR(hd::wheelSpinRadians(c.distance, c.radius), c.spin, 1e-5f) << c.distance << " on " << c.radius;

  const glm::vec3 axle(-0.8f, 0.33f, 1.3f);
  // Rolled forward a quarter turn, the top of the wheel has gone forward (+z) and down to the axle.
  {
    const glm::vec3 top = apply(hd::wheelTurn(axle, 0, kPi / 2), axle + glm::vec3(0, 0.33f, 0));
    EXPECT_LT(glm::length(top - (axle + glm::vec3(0, 0, 0.33f))), 1e-4f);
  }
  const glm::vec3 ahead = apply(hd::wheelTurn(axle, 30, 0), axle + glm::vec3(0, 0, 0.33f));
  EXPECT_NEAR(ahead.x - axle.x, 0.33f * 0.5f, 1e-4f) << "steering right turns the wheel's front to +x";
  EXPECT_NEAR(ahead.y, axle.y, 1e-5f);
  EXPECT_LT(glm::length(apply(hd::wheelTurn(axle, -20, 1.2f), axle) - axle), 1e-5f) << "it turns in place";
}

TEST(WheelLooks, TheInnerFrontWheelTurnsFurtherThanTheOuter) {
  // Wheel base 2.6, wheels 0.775 either side: the turning point for a 15 degree turn lies 9.70 to the
  // right, so the right wheel points at it from 8.93 (16.2 degrees) and the left from 10.48 (13.9).
  struct Case {
    float steer, side, want;
  };
  for (const Case& c : {Case{15, 0.775f, 16.24f}, Case{15, -0.775f, 13.93f}, Case{-15, -0.775f, -16.24f},
                        Case{-15, 0.775f, -13.93f}, Case{0, 0.775f, 0}, Case{15, 0, 15}, Case{40, 0.775f, 48.21f},
                        Case{89, 0.775f, 89}, Case{120, 0.775f, 89}, Case{89, -0.775f, 72.49f}, Case{std::nanf(""), 0.775f, 0}})
    EXPECT_NEAR(hd::wheelSteerDegrees(c.steer, 2.6f, c.side), c.want, 0.05f) << c.steer << " at " << c.side;
  EXPECT_FLOAT_EQ(hd::wheelSteerDegrees(20, 0, 0.775f), 20) << "no wheel base: the car's own angle";
  // A wheel further out than the turning point still turns towards the turn.
  EXPECT_GT(hd::wheelSteerDegrees(80, 2.6f, 1.2f), 80);
}

// A car on a floor, its wheels cylinders on children as the gameplay scene builds them, a hub on one; a
// cylinder on the car's own object is no wheel.
constexpr const char* kDriveway = R"({
  "scene": "Driveway",
  "objects": [
    { "name": "Floor", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "size": [600, 1, 600] } ] },
    { "id": "car", "name": "Car", "transform": { "position": [0, 0.1, 0] },
      "components": [ { "type": "BoxCollider", "size": [1.8, 0.9, 4.2], "center": [0, 0.85, 0] },
                      { "type": "RigidBody", "mass": 1200 }, { "type": "CarController", "startupDelay": 0 },
                      { "type": "Shape", "kind": "Cylinder", "size": [0.2, 0.2, 0.2] } ],
      "children": [
        { "name": "Front", "transform": { "position": [-0.775, 0.33, 1.3], "rotation": [0, 0, 90] },
          "components": [ { "type": "Shape", "kind": "Cylinder", "size": [0.66, 0.24, 0.66] } ],
          "children": [ { "name": "Hub", "transform": { "rotation": [0, 0, 90] },
            "components": [ { "type": "Shape", "kind": "Cylinder", "size": [0.2, 0.3, 0.2] } ] } ] },
        { "name": "Rear", "transform": { "position": [-0.775, 0.33, -1.3], "rotation": [0, 0, 90] },
          "components": [ { "type": "Shape", "kind": "Cylinder", "size": [0.66, 0.24, 0.66] } ] } ] }
  ]
})";

TEST(WheelLooks, ADrivenCarsWheelsSpinWithTheDistanceAndTheFrontPairSteers) {
  hd::registerPlatformTypes();
  scenetest::SceneEngine scene;
  hd::Engine& e = scene.engine;
  e.addSystem(std::make_unique<hd::PhysicsSystem>(e));
  scene.content.write("scenes/driveway.json", kDriveway);
  ASSERT_TRUE(e.scenes().loadNow("Driveway")) << ::testing::PrintToString(scene.errors());
  hd::CarController* controller = &scene.get<hd::CarController>("Car");
  hd::ObjectRef car = e.find("Car");
  hd::ObjectRef hub = e.find("Car/Front/Hub");

  hd::FrameScene s = hd::collectFrameScene(e, 1);
  ASSERT_EQ(s.shapes.size(), 4u);
  for (size_t i : {1u, 3u})
    EXPECT_LT(glm::length(glm::vec3(s.shapes[i].model[1]) - glm::vec3(-0.24f, 0, 0)), 1e-3f)
        << "standing and straight, wheel " << i << " is as its transform puts it (axle along x)";

  controller->setDriveSource({});
  controller->setDriveInput(1, 0.5f);
  controller->startEngine();
  for (int i = 0; i < 90; ++i) e.runFrame(kFrame);
  EXPECT_GT(controller->distanceRolled(), 1.0f);
  EXPECT_FLOAT_EQ(controller->steerAngle(), 15.0f);
  s = hd::collectFrameScene(e, 1);
  const glm::mat4 carWorld = car->transform().localToWorld();
  const glm::mat4 toCar = glm::inverse(carWorld);
  // In the car's space: the rear wheel's axle still along x, its top turned by distance / radius.
  const float spin = controller->distanceRolled() / controller->wheelRadius;
  const glm::vec3 rearAxle(-0.775f, 0.33f, -1.3f);
  const glm::vec3 rearTop = apply(toCar * s.shapes[3].model, {0.5f, 0, 0});  // the cylinder's rim, up before its roll
  expectNear(rearTop, rearAxle + 0.33f * glm::vec3(0, std::cos(spin), std::sin(spin)));
  // The front wheel (the left one, the outer in a right turn) turns less than the car's 15 degrees, as
  // the turning geometry gives it: its front edge has turned to +x.
  const float turned = hd::wheelSteerDegrees(15.0f, controller->wheelBase, -0.775f);
  EXPECT_GT(turned, 10.0f);
  EXPECT_LT(turned, 15.0f);
  const glm::vec3 axle = glm::normalize(glm::vec3(toCar * s.shapes[1].model * glm::vec4(0, 1, 0, 0)));
  EXPECT_NEAR(std::abs(axle.x), std::cos(glm::radians(turned)), 1e-3f);
  EXPECT_LT(axle.z * axle.x, 0.0f) << "the axle turns clockwise seen from above: the wheel's front to +x";
  // The hub (on the front wheel, so it steers and spins with it) keeps its own place on the wheel.
  const glm::mat4 wheelToHub = glm::inverse(s.shapes[1].model) * s.shapes[2].model;
  const glm::mat4 want = glm::inverse(e.find("Car/Front")->transform().localToWorld() * glm::scale(glm::mat4(1), {0.66f, 0.24f, 0.66f})) *
                         hub->transform().localToWorld() * glm::scale(glm::mat4(1), {0.2f, 0.3f, 0.2f});
  for (int c = 0; c < 4; ++c) expectNear(glm::vec3(wheelToHub[c]), glm::vec3(want[c]));
  // The car's own cylinder moves with the car and does not turn as a wheel: in the car's space it is
  // still its size along the car's own axes, at the car's origin.
  const glm::mat4 ownNow = toCar * s.shapes[0].model;
  for (int c = 0; c < 3; ++c) {
    glm::vec3 axis(0.0f);
    axis[c] = 0.2f;
    expectNear(glm::vec3(ownNow[c]), axis);
  }
  expectNear(glm::vec3(ownNow[3]), glm::vec3(0.0f));
}

}  // namespace
