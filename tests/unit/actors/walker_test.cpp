// The simple walker: "Speed" and the distance moved at the axis thresholds, the turn's double move,
// and the ground probe's stop before obstacles and its lowering of a character above the ground.
#include <gtest/gtest.h>

#include "actor_world.h"
#include "actors/third_peron_input.h"
#include "actors/third_person_controller.h"
#include "platform/core/scene_object.h"

using actorstest::ActorWorld;

namespace {

constexpr int kGroundLayer = 5;

struct Walker : ActorWorld {
  hd::ObjectRef body;
  hd::Ref<game::ThirdPeronInput> input;
  hd::Ref<game::ThirdPersonController> walker;
  hd::Ref<hd::Animator> animator;

  explicit Walker(bool probe = false) {
    body = engine.createObject("Walker");
    body->setActive(false);
    body->transform().setPosition({0, 0.5f, 0});
    animator = body->addComponent<hd::Animator>();
    animator->setControllerName("character");
    input = body->addComponent<game::ThirdPeronInput>();
    walker = body->addComponent<game::ThirdPersonController>();
    walker->groundLayer = 1 << kGroundLayer;
    walker->checkGround = probe;
    body->setActive(true);
    frames(1);  // before the first physics step: onStart has run
  }
  glm::vec3 at() const { return body->transform().position(); }
  /// One physics step with the axes (h, v): frames of 0.02 s.
  void step(float h, float v) {
    input->HorizontalInput = h;
    input->VerticalInput = v;
    engine.runFrame(0.02);
  }
};

struct PaceCase {
  float h, v;
  float speed;    // "Speed" after the step
  float forward;  // units moved along +z in one 0.02 s step (before any turn)
  bool turns;
};

class WalkerPace : public testing::TestWithParam<PaceCase> {};

TEST_P(WalkerPace, SetsSpeedAndMovesForTheAxes) {
  const PaceCase& c = GetParam();
  Walker w;
  const glm::vec3 before = w.at();
  w.step(c.h, c.v);
  EXPECT_FLOAT_EQ(w.animator->getFloat("Speed"), c.speed);
  const float yaw = w.body->transform().eulerAngles().y;
  if (c.turns)
    EXPECT_NEAR(yaw, 5.0f * c.h * 0.02f, 1e-4f);
  else
    EXPECT_NEAR(yaw, 0.0f, 1e-6f);
  EXPECT_NEAR(glm::distance(w.at(), before), c.forward, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Thresholds, WalkerPace,
    testing::Values(PaceCase{0, 0.5f, 0.5f, 5 * 0.5f * 0.02f, false},     // walking at exactly 0.5
                    PaceCase{0, 0.51f, 1.0f, 7 * 0.51f * 0.02f, false},   // running just above
                    PaceCase{0, 0, 0.0f, 0, false},                        // standing
                    PaceCase{1, 0, 0.0f, 0, false},                        // no turn without forward input
                    PaceCase{0.54f, 0.3f, 0.5f, 5 * 0.3f * 0.02f, false},  // below the turn threshold
                    // Turning walks once inside the turn and once more: twice the walking move.
                    PaceCase{0.55f, 0.3f, 0.5f, 2 * 5 * 0.3f * 0.02f, true},
                    PaceCase{-1, 0.8f, 1.0f, (5 + 7) * 0.8f * 0.02f, true}));

TEST(WalkerProbe, AnObstacleAheadStopsItUntilNothingIsWithin30Units) {
  Walker w(true);
  w.box("Ground", {0, -0.5f, 0}, {200, 1, 200}, kGroundLayer);
  hd::SceneObject& near = w.box("Near", {0, 1, 5}, {2, 2, 0.2f}, kGroundLayer);
  w.step(0, 1);
  EXPECT_FLOAT_EQ(w.walker->walkSpeed, 0.0f);
  EXPECT_FLOAT_EQ(w.walker->runSpeed, 0.0f);
  EXPECT_EQ(w.linesWith("some thing on front ").size(), 1u);
  const float z = w.at().z;
  w.step(0, 1);
  EXPECT_FLOAT_EQ(w.at().z, z) << "full input, no move";
  // Between 10 and 30 units ahead the speeds stay as they are.
  near.transform().setPosition({0, 1, 20});
  w.step(0, 1);
  EXPECT_FLOAT_EQ(w.walker->runSpeed, 0.0f);
  // Nothing within 30 units: the configured speeds come back.
  near.transform().setPosition({0, 1, 40});
  w.step(0, 1);
  EXPECT_FLOAT_EQ(w.walker->walkSpeed, 5.0f);
  EXPECT_FLOAT_EQ(w.walker->runSpeed, 7.0f);
}

TEST(WalkerProbe, LowersACharacterAboveItsGroundHeightEachProbe) {
  Walker w(true);
  w.box("Ground", {0, -0.5f, 0}, {200, 1, 200}, kGroundLayer);
  w.body->transform().setPosition({0, 3, 0});
  w.step(0, 0);
  EXPECT_FLOAT_EQ(w.walker->groundHeight(), -0.5f + 0.5f) << "the ground object's height plus OriginHeight";
  EXPECT_NEAR(w.at().y, 3.0f - 1.5f * 0.02f, 1e-5f);
  w.step(0, 0);
  EXPECT_NEAR(w.at().y, 3.0f - 2 * 1.5f * 0.02f, 1e-5f);
  EXPECT_EQ(w.linesWith("OnGround").size(), 2u);
}

TEST(WalkerInput, ReadsTheVirtualInputsMovementWhenAsked) {
  Walker w;
  w.input->useVirtualInput = true;
  w.ActorWorld::input->setMovement({0.25f, 0.75f});
  w.engine.runFrame(0.02);
  EXPECT_FLOAT_EQ(w.input->HorizontalInput, 0.25f);
  EXPECT_FLOAT_EQ(w.input->VerticalInput, 0.75f);
}

}  // namespace
