// Blinkers and rotators on objects built in code: the blinker's pulse on game time (its start, its
// direction, its overshoot past each bound, and no steps piled up while time stands still), the
// siren's turns, the orbit that keeps its distance and faces its target, and the blinker's authoring rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "../engine_fixture.h"
#include "../scene_fixture.h"
#include "core/game_types.h"
#include "interactions/rotate_arround_object.h"
#include "interactions/siren_light.h"
#include "interactions/ui_blinker.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_validator.h"
#include "platform/view/world_sprite.h"

namespace {

struct BlinkerWorld : hdtest::TestEngine {
  hd::ObjectRef arrow = engine.createObject("Arrow");
  hd::Ref<hd::WorldSprite> sprite = arrow->addComponent<hd::WorldSprite>();
  hd::Ref<game::UIBlinker> blinker = arrow->addComponent<game::UIBlinker>();
};

TEST(UIBlinker, StartsTransparentAndRisesOnceItsFirstStepLands) {
  BlinkerWorld w;
  w.sprite->color = {1, 0.5f, 0, 1};
  w.frames(1);
  EXPECT_EQ(w.sprite->color, (hd::Color{1, 0.5f, 0, 0})) << "fully transparent in the first frame, colour kept";
  w.frames(10);  // 11 frames of 1/60 s: the first step (0.17 s) lands in frame 12
  EXPECT_EQ(w.blinker->currentAlpha, 0.0f);
  w.frames(1);
  EXPECT_NEAR(w.blinker->currentAlpha, 0.01f, 1e-6f);
  w.frames(10);
  EXPECT_NEAR(w.blinker->currentAlpha, 0.11f, 1e-5f) << "then 0.01 a frame";
}

TEST(UIBlinker, BetweenItsBoundsItKeepsItsDirectionAndOvershootsEachBoundBeforeTurning) {
  BlinkerWorld w;
  w.blinker->currentAlpha = 0.7f;
  w.blinker->fadeIn = false;
  w.frames(20);
  EXPECT_LT(w.blinker->currentAlpha, 0.7f) << "the pulse starts downwards";
  float lowest = 1, highest = 0;
  for (int i = 0; i < 600; ++i) {
    w.frames(1);
    lowest = std::min(lowest, w.blinker->currentAlpha);
    highest = std::max(highest, w.blinker->currentAlpha);
  }
  // Eleven steps are under way at any time at 60 frames a second (0.17 s of frames).
  EXPECT_NEAR(lowest, 0.4f - 0.11f, 0.015f);
  EXPECT_NEAR(highest, 1.0f + 0.11f, 0.015f);
}

TEST(UIBlinker, StartsNoStepsWhileTimeStandsStill) {
  BlinkerWorld w;
  w.blinker->currentAlpha = 0.41f;
  w.blinker->fadeIn = true;
  w.frames(30);
  const float before = w.blinker->currentAlpha;
  w.engine.setTimeScale(0);
  w.frames(600);
  EXPECT_EQ(w.blinker->currentAlpha, before);
  w.engine.setTimeScale(1);
  w.frames(30);
  // Only the eleven steps started before the pause, then one a frame: no burst of 600.
  EXPECT_NEAR(w.blinker->currentAlpha, before + 0.30f, 0.015f);
}

TEST(Siren_Light, LightsTheFirstLightAtItsFirstCallThenTheLightsTakeTurns) {
  hdtest::TestEngine t;
  hd::ObjectRef siren = t.engine.createObject("Siren");
  hd::ObjectRef red = t.engine.createObject("Red", siren.get()), blue = t.engine.createObject("Blue", siren.get());
  auto s = siren->addComponent<game::Siren_Light>();
  s->speed = 0.25f;
  s->Light1 = red;
  s->Light2 = blue;
  t.frames(2);
  EXPECT_TRUE(red->activeSelf());
  EXPECT_FALSE(blue->activeSelf());
  t.frames(15);  // 0.25 s after the set-up in frame 1: frame 17
  EXPECT_FALSE(red->activeSelf());
  EXPECT_TRUE(blue->activeSelf());
  t.frames(15);
  EXPECT_TRUE(red->activeSelf());

  // No period, no calls: one error line, the lights as authored.
  hd::ObjectRef broken = t.engine.createObject("Broken");
  hd::ObjectRef a = t.engine.createObject("A"), b = t.engine.createObject("B");
  auto s2 = broken->addComponent<game::Siren_Light>();
  s2->Light1 = a;
  s2->Light2 = b;
  t.frames(60);
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  auto lines = t.lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("period above 0") != std::string::npos; }), 1);
}

TEST(RotateArroundObject, KeepsItsDistanceFromAStillTargetAndAlwaysFacesIt) {
  hdtest::TestEngine t;
  hd::ObjectRef tree = t.engine.createObject("Tree");
  tree->transform().setPosition({2, 3, 1});
  hd::ObjectRef bird = t.engine.createObject("Bird");
  bird->transform().setPosition({6, 3, 1});
  auto orbit = bird->addComponent<game::RotateArroundObject>();
  orbit->target = tree;
  orbit->speed = 40;
  for (int i = 0; i < 300; ++i) {
    t.frames(1);
    const glm::vec3 toTree = tree->transform().position() - bird->transform().position();
    ASSERT_NEAR(glm::length(toTree), 4.0f, 1e-3f) << "frame " << i;
    ASSERT_NEAR(glm::dot(bird->transform().forward(), glm::normalize(toTree)), 1.0f, 1e-5f) << "frame " << i;
  }
  // 300 frames at 40 degrees a second: 200 degrees round.
  const glm::vec3 offset = bird->transform().position() - tree->transform().position();
  EXPECT_NEAR(glm::degrees(std::atan2(-offset.z, offset.x)), -160.0f, 0.05f);
}

TEST(RotateArroundObject, WithoutATargetItStandsStillAndSaysSoOnce) {
  hdtest::TestEngine t;
  hd::ObjectRef bird = t.engine.createObject("Bird");
  bird->transform().setPosition({1, 2, 3});
  bird->addComponent<game::RotateArroundObject>();
  t.frames(30);
  EXPECT_EQ(bird->transform().position(), glm::vec3(1, 2, 3));
  auto lines = t.lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "F1 W RotateArroundObject on 'Bird' has no target: it stands still");
}

}  // namespace

namespace {

TEST(PropRules, ABlinkerWithoutItsSpriteASirenOrAnATMWithoutWhatTheySwitchAreReported) {
  hd::registerPlatformTypes();
  game::registerGameTypes();
  scenetest::TempContent content;
  content.write("scenes/props.json", R"({ "scene": "Props", "objects": [
    { "name": "Arrow", "components": [ { "type": "WorldSprite" }, { "type": "UIBlinker" } ] },
    { "name": "Bare", "components": [ { "type": "UIBlinker" } ] },
    { "id": "red", "name": "Red" },
    { "name": "Siren", "components": [ { "type": "Siren_Light", "speed": 1, "Light1": "#red" } ] },
    { "id": "t", "name": "ATM", "components": [ { "type": "Text" },
      { "type": "ATMScript", "statusText": "#t.Text", "inputField": "#t.Text", "WithDrawnCashScreen": "#t" } ] } ] })");
  std::vector<std::string> got;
  for (const auto& p : hd::validateContent(content.root(), hd::ValidationRules::instance()).problems)
    got.push_back(p.text());
  std::sort(got.begin(), got.end());  // the rules' order is not the point
  EXPECT_EQ(got, (std::vector<std::string>{
                     "scenes/props.json: ATM: ATMScript.withdrawStatusText: the ATM's screen needs it: its keys and "
                     "checks write there",
                     "scenes/props.json: Bare: UIBlinker: a UIBlinker needs a WorldSprite on its object, whose alpha "
                     "it pulses",
                     "scenes/props.json: Siren: Siren_Light.Light2: a siren switches both its lights in turn"}));
}

}  // namespace
