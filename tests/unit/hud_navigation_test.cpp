// The HUD navigation package: the scene's service (player camera and player controller), the
// player-controller marks of which exactly one is enabled, and markers, read from a scene file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/view/camera.h"
#include "platform/packages/hud_marker.h"
#include "platform/packages/hud_navigation.h"
#include "platform/packages/hud_player_controller.h"
#include "platform/core/platform_types.h"
#include "platform/core/state_dump.h"
#include "scene_fixture.h"

namespace {

// Checks, against one small scene, how the navigation service decides which player marker
// distances are measured from. The fixture loads this text anew for each test, and the tests then
// move, switch off or destroy objects found by path. An active named controller comes first, then
// an active object with an enabled HudPlayerController, then the named one even while it is
// switched off; without any of these the distance is empty. School at (4, 0, 1) lies 3 from Walker
// and 4 from Car, each along a single axis.
constexpr const char* kStreet = R"({
  "scene": "Street",
  "objects": [
    { "name": "OldHud", "active": false, "components": [ { "type": "HudNavigation" } ] },
    { "id": "hud", "name": "Hud",
      "components": [ { "type": "HudNavigation", "playerCamera": "#tps.Camera", "playerController": "#walker" } ] },
    { "id": "tps", "name": "TpsCamera", "components": [ { "type": "Camera" } ] },
    { "id": "rig", "name": "CarCamera", "children": [
      { "id": "carcam", "name": "Lens", "components": [ { "type": "Camera", "depth": 1 } ] } ] },
    { "id": "walker", "name": "Walker", "transform": { "position": [1, 0, 1] },
      "components": [ { "type": "HudPlayerController" } ] },
    { "id": "car", "name": "Car", "transform": { "position": [4, 0, 5] },
      "components": [ { "type": "HudPlayerController", "enabled": false } ] },
    { "name": "School", "transform": { "position": [4, 0, 1] },
      "components": [ { "type": "HudMarker", "icon": "school", "color": "#ff0000", "showDistance": false } ] }
  ]
})";

// GoogleTest builds a new fixture for each test, so a destroyed car or a moved transform does not
// reach the next one. `engine` refers into `s`, which therefore has to be declared before it.
struct HudScene : testing::Test {
  scenetest::SceneEngine s;
  hd::Engine& engine = s.engine;

  // The types are registered before the load because the scene names its components by type. When
  // an assertion here fails, GoogleTest skips the test body, so the tests can rely on a loaded
  // scene.
  void SetUp() override {
    hd::registerPlatformTypes();
    s.content.write("scenes/street.json", kStreet);
    ASSERT_TRUE(engine.scenes().loadNow("Street"));
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    ASSERT_TRUE(s.errors().empty()) << s.errors().front();
  }
  // Dereferences the result unchecked, so the path must name an existing object; "Car" can't be
  // used once the car is destroyed.
  hd::SceneObject& at(const char* path) { return *engine.find(path); }
};

TEST_F(HudScene, TheServiceIsTheFirstOnAnActiveObjectAndHoldsWhatTheFileSays) {
  hd::Ref<hd::HudNavigation> hud = hd::findHudNavigation(engine);
  ASSERT_TRUE(hud);
  EXPECT_EQ(hud->object().name(), "Hud") << "the inactive OldHud comes first but does not count";
  EXPECT_TRUE(hud->playerCamera == at("TpsCamera").getComponent<hd::Camera>());
  // The controller is held as the scene object itself, while the camera above is held as a
  // component.
  EXPECT_TRUE(hud->playerController == at("Walker").ref());

  // References are dumped by object name rather than by the file's id: "#tps.Camera" comes back as
  // "#TpsCamera.Camera".
  nlohmann::json fields = hd::dumpObject(at("Hud"))["components"][0]["fields"];
  EXPECT_EQ(fields["playerCamera"], "#TpsCamera.Camera");
  EXPECT_EQ(fields["playerController"], "#Walker");
  hd::Ref<hd::HudMarker> marker = at("School").getComponent<hd::HudMarker>();
  EXPECT_EQ(marker->icon, "school");
  // The six-digit colour has no alpha part, and alpha comes out as 1.
  EXPECT_EQ(marker->color, (hd::Color{1, 0, 0, 1}));
  EXPECT_FALSE(marker->showDistance);

  at("Hud").setActive(false);
  EXPECT_FALSE(hd::findHudNavigation(engine)) << "no active service left";
}

TEST_F(HudScene, ChangingThePlayerMovesWhereMarkerDistancesAreMeasuredFrom) {
  hd::Ref<hd::HudNavigation> hud = hd::findHudNavigation(engine);
  hd::SceneObject& school = at("School");
  EXPECT_FLOAT_EQ(hud->distanceFromPlayer(school).value(), 3.0f);

  // What getting into the car does.
  hud->changePlayerCamera(at("CarCamera/Lens").getComponent<hd::Camera>());
  // Car's own mark is still disabled and Walker's enabled, yet the distance becomes 5 - 1 = 4: an
  // active named controller goes before the marks.
  hud->changePlayerController(at("Car").ref());
  EXPECT_TRUE(hud->playerCamera == at("CarCamera/Lens").getComponent<hd::Camera>());
  EXPECT_FLOAT_EQ(hud->distanceFromPlayer(school).value(), 4.0f);
  at("Car").transform().setPosition({4, 0, 3});
  EXPECT_FLOAT_EQ(hud->distanceFromPlayer(school).value(), 2.0f) << "measured from where the car is now";

  // The service is not told of this and still holds its reference to the car, which must no longer
  // count as a player.
  engine.destroyImmediate(at("Car").ref());
  EXPECT_FLOAT_EQ(hud->distanceFromPlayer(school).value(), 3.0f)
      << "a destroyed controller is no player: the walker, marked as the player's, stands in";
  at("Walker").getComponent<hd::HudPlayerController>()->setEnabled(false);
  EXPECT_FALSE(hud->distanceFromPlayer(school).has_value()) << "neither a controller nor a marked player";
  hud->changePlayerController({});
  EXPECT_FALSE(hud->distanceFromPlayer(school).has_value());
}

// The game switches characters (the mother, the dog, ...) without telling the service, which still
// names the one it was authored with: distances come from whoever is marked as the player's now.
TEST_F(HudScene, DistancesComeFromTheMarkedPlayerWhileTheNamedControllerIsSwitchedOff) {
  hd::Ref<hd::HudNavigation> hud = hd::findHudNavigation(engine);
  hd::SceneObject& school = at("School");
  // The car is back at its authored z of 5, hence 4. The last row differs from a destroyed
  // controller: one that is merely inactive is still the last resort.
  const struct {
    const char* name;
    bool walkerActive, carMarked;
    std::optional<float> distance;
  } cases[] = {
      {"the named walker is active", true, true, 3.0f},
      {"the walker is off, the car is marked", false, true, 4.0f},
      {"the walker is off and nothing is marked: the walker still counts", false, false, 3.0f},
  };
  for (const auto& c : cases) {
    // Both switches are set in each round, so no row depends on what the one before it left
    // behind.
    at("Walker").setActive(c.walkerActive);
    at("Car").getComponent<hd::HudPlayerController>()->setEnabled(c.carMarked);
    EXPECT_EQ(hud->distanceFromPlayer(school), c.distance) << c.name;
  }
}

TEST_F(HudScene, TheControlledObjectIsTheFirstEnabledPlayerControllerOnAnActiveObject) {
  // The component is looked up again at each call, by a path that must also find Walker while it
  // is inactive.
  auto walker = [&] { return at("Walker").getComponent<hd::HudPlayerController>(); };
  auto car = [&] { return at("Car").getComponent<hd::HudPlayerController>(); };
  const struct {
    const char* name;
    std::function<void()> arrange;
    const char* controlled;  // null: none is
  } cases[] = {
      {"as loaded: on foot", [] {}, "Walker"},
      {"got into the car", [&] { car()->setEnabled(true), walker()->setEnabled(false); }, "Car"},
      {"both enabled: depth-first", [&] { car()->setEnabled(true); }, "Walker"},
      {"the enabled one is inactive", [&] { car()->setEnabled(true), at("Walker").setActive(false); }, "Car"},
      {"none enabled", [&] { walker()->setEnabled(false); }, nullptr},
  };
  for (const auto& c : cases) {
    // Restores the loaded state before each arrangement. The fourth row leaves Walker inactive,
    // which would otherwise carry over into the fifth.
    at("Walker").setActive(true);
    walker()->setEnabled(true);
    car()->setEnabled(false);
    c.arrange();
    hd::Ref<hd::HudPlayerController> found = hd::findEnabledPlayerController(engine);
    // A null `controlled` is turned into "none" first, because a std::string can't be compared
    // with a null pointer.
    EXPECT_EQ(found ? found->object().name() : "none", c.controlled ? c.controlled : "none") << c.name;
  }
}

}  // namespace
