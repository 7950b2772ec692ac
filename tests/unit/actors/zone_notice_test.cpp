// A notice tied to a zone: shown while a player's body is inside the zone's trigger, for that player
// only, and gone when the last one leaves, is switched off inside it, or the zone itself is switched
// off; a scene's zone without its notice is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene_fixture.h"
#include "actor_world.h"
#include "core/core_rules.h"
#include "core/game_types.h"
#include "core/zone_notice.h"
#include "platform/core/platform_types.h"
#include "platform/core/scene_object.h"
#include "platform/scene/scene_validator.h"

using actorstest::ActorWorld;

namespace {

// Moves player bodies in and out of a trigger box and reads the outcome from the notice object's
// own active flag. The first three tests each build a world, place bodies and run frames before
// checking. The last needs no world: it writes a scene to temporary content and compares the
// validator's whole list of problems.
struct NoticeWorld : ActorWorld {
  hd::SceneObject* zone = nullptr;
  hd::ObjectRef notice;

  NoticeWorld() {
    floor();
    zone = &box("Approach", {0, 1, 0}, {6, 2, 6}, 0, true);
    notice = engine.createObject("Notice");
    // Hidden at the start, so a notice found active later has been switched on since.
    notice->setActive(false);
    zone->addComponent<game::ZoneNotice>()->Notice = notice;
  }
  // The body jumps straight to its new place; the three frames then let the change of overlap
  // reach the notice before the caller checks it.
  void put(hd::SceneObject& o, glm::vec3 at) {
    o.transform().setPosition(at);
    frames(3);
  }
};

TEST(ZoneNotice, ShownWhileAPlayerIsInsideAndOnlyThen) {
  NoticeWorld w;
  hd::SceneObject& player = w.player({10, 0.5f, 0});
  hd::SceneObject& other = w.player({-10, 0.5f, 0});
  // Made the same way as the player, so the tag is what sets this body apart when it enters.
  other.setTag("Untagged");
  w.frames(3);
  EXPECT_FALSE(w.notice->activeSelf());
  w.put(other, {0, 0.5f, 0});
  EXPECT_FALSE(w.notice->activeSelf()) << "only a player's body counts";
  w.put(player, {1, 0.5f, 0});
  EXPECT_TRUE(w.notice->activeSelf());
  w.put(player, {10, 0.5f, 0});
  EXPECT_FALSE(w.notice->activeSelf()) << "gone once the player has left";
}

TEST(ZoneNotice, TwoPlayersInsideKeepItUntilTheLastLeaves) {
  NoticeWorld w;
  hd::SceneObject& a = w.player({1, 0.5f, 0});
  hd::SceneObject& b = w.player({-1, 0.5f, 0});
  w.frames(3);
  ASSERT_TRUE(w.notice->activeSelf());
  // The other body is still inside at x = -1, so a notice that hid on the first exit would fail
  // here.
  w.put(a, {10, 0.5f, 0});
  EXPECT_TRUE(w.notice->activeSelf());
  w.put(b, {-10, 0.5f, 0});
  EXPECT_FALSE(w.notice->activeSelf());
}

TEST(ZoneNotice, APlayerSwitchedOffInsideOrTheZoneSwitchedOffHidesIt) {
  const struct {
    const char* what;
    bool switchZoneOff;
  } cases[] = {{"the character got into a car inside the zone", false}, {"the zone's task is over", true}};
  for (const auto& c : cases) {
    NoticeWorld w;
    hd::SceneObject& player = w.player({0, 0.5f, 0});
    w.frames(3);
    ASSERT_TRUE(w.notice->activeSelf()) << c.what;
    // Neither case moves the body out of the zone, so the notice has to go without an ordinary
    // exit.
    if (c.switchZoneOff)
      w.zone->setActive(false);
    else
      player.setActive(false);
    w.frames(2);
    EXPECT_FALSE(w.notice->activeSelf()) << c.what;
  }
}

TEST(ZoneNotice, TheValidatorAsksForTheNotice) {
  hd::registerPlatformTypes();
  game::registerGameTypes();
  scenetest::TempContent content;
  content.write("scenes/gameplay.json", R"({ "scene": "Gameplay", "objects": [
    { "id": "n", "name": "Line" },
    { "name": "Told", "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "ZoneNotice", "Notice": "#n" } ] },
    { "name": "Mute", "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "ZoneNotice" } ] } ] })");
  hd::ValidationRules rules;
  game::addCoreRules(rules);
  std::vector<std::string> problems;
  for (const hd::ValidationProblem& p : hd::validateContent(content.root(), rules).problems) problems.push_back(p.text());
  // Comparing the full list also proves that Told, whose Notice points to the object with id n,
  // raises no problem.
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "scenes/gameplay.json: Mute: ZoneNotice.Notice: a ZoneNotice needs the Notice it shows while a player is in its zone",
                      }));
}

}  // namespace
