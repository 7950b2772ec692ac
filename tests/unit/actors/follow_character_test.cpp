// The companion on foot: it walks after the player's character and stops a few metres short, with its
// pace on "Speed"; it finds the character switched on when the one it followed goes off; switched on
// again at a new place beside the character it stays there; one without its agent is an authoring fault.
#include <gtest/gtest.h>

#include "../scene_fixture.h"
#include "actor_world.h"
#include "core/game_types.h"
#include "actors/follow_character.h"
#include "platform/core/scene_object.h"
#include "platform/core/platform_types.h"
#include "platform/packages/character_controller.h"
#include "platform/scene/scene_validator.h"

using actorstest::ActorWorld;

namespace {

struct FollowWorld : ActorWorld {
  hd::ObjectRef son;
  hd::Ref<hd::Animator> animator;

  FollowWorld() {
    floor(30.0f);
    son = engine.createObject("Son");
    son->setActive(false);
    son->transform().setPosition({0, 0, 0});
    son->addComponent<hd::NavAgent>()->speed = 3.0f;
    animator = son->addComponent<hd::Animator>();
    animator->setControllerName("character");
    son->addComponent<game::FollowCharacter>();
  }
  /// A character (what the player moves) standing at `at`.
  hd::ObjectRef character(const std::string& name, glm::vec3 at) {
    hd::ObjectRef c = engine.createObject(name);
    c->transform().setPosition(at);
    auto capsule = c->addComponent<hd::CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0, 0.9f, 0};
    c->addComponent<hd::CharacterController>();
    return c;
  }
  float gap(const hd::ObjectRef& c) const {
    glm::vec3 d = c->transform().position() - son->transform().position();
    d.y = 0;
    return glm::length(d);
  }
  float pace() const { return animator->getFloat("Speed"); }
};

TEST(FollowCharacter, WalksAfterTheCharacterAndStopsShortOfIt) {
  FollowWorld w;
  hd::ObjectRef mom = w.character("Mom", {0, 0, 1});
  w.son->setActive(true);
  w.frames(30);
  EXPECT_NEAR(w.son->transform().position().z, 0.0f, 0.05f) << "a character within reach leaves it standing";
  EXPECT_EQ(w.pace(), 0.0f);

  // The character walks off in steps, as a player does; the companion keeps up.
  for (int i = 1; i <= 10; ++i) {
    mom->transform().setPosition({0, 0, 1.0f + i});
    w.frames(15);
  }
  EXPECT_EQ(w.pace(), 0.5f) << "on its way";
  w.frames(180);
  EXPECT_GT(w.gap(mom), 1.2f) << "it does not walk into the character";
  EXPECT_LT(w.gap(mom), 2.2f);
  EXPECT_EQ(w.pace(), 0.0f) << "arrived, it stands";
}

TEST(FollowCharacter, FollowsTheCharacterSwitchedOnWhenTheFollowedOneGoesOff) {
  FollowWorld w;
  hd::ObjectRef mom = w.character("Mom", {0, 0, 1});
  hd::ObjectRef dad = w.character("Dad", {-12, 0, 0});
  dad->setActive(false);
  w.son->setActive(true);
  w.frames(10);
  mom->setActive(false);
  dad->setActive(true);
  w.frames(300);
  EXPECT_LT(w.gap(dad), 2.2f) << "the player changed: it goes to the new character";
}

TEST(FollowCharacter, SwitchedOnAtANewPlaceItStaysThereBesideTheCharacter) {
  FollowWorld w;
  w.character("Mom", {0, 0, 1});
  w.son->setActive(true);
  w.frames(20);
  // Hidden (an objective is read) and placed at a follow point on her other side, within reach.
  w.son->setActive(false);
  w.son->transform().setPosition({1.0f, 0, 1.6f});
  w.son->setActive(true);
  w.frames(60);
  EXPECT_NEAR(glm::distance(w.son->transform().position(), glm::vec3(1.0f, 0, 1.6f)), 0.0f, 0.1f)
      << "it stays where it was placed instead of walking back to where it stood before";
  EXPECT_EQ(w.pace(), 0.0f);
}

TEST(FollowCharacter, OneWithoutAnAgentIsReported) {
  hd::registerPlatformTypes();
  game::registerGameTypes();
  scenetest::TempContent content;
  content.write("scenes/walk.json", R"({ "scene": "Walk", "objects": [
    { "name": "Son", "components": [ { "type": "NavAgent" }, { "type": "FollowCharacter" } ] },
    { "name": "Daughter", "components": [ { "type": "FollowCharacter" } ] } ] })");
  std::vector<std::string> got;
  for (const auto& p : hd::validateContent(content.root(), hd::ValidationRules::instance()).problems)
    got.push_back(p.text());
  EXPECT_EQ(got, (std::vector<std::string>{
                     "scenes/walk.json: Daughter: FollowCharacter: a companion walks with a NavAgent on its object; "
                     "it has none"}));
}

}  // namespace
