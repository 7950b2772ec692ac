// Where the window puts the HUD's markers, checked without OpenGL: a point's place on the screen,
// pinned to the edge with an arrow when it is off the screen or behind the camera, the distance text,
// and which markers a scene gives and through which camera.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/packages/hud_marker.h"
#include "platform/packages/hud_navigation.h"
#include "render/ui/hud_marker_layout.h"

namespace {

constexpr float kWidth = 1280, kHeight = 720, kInset = 56;

// A camera at the origin looking along +z with a vertical field of view of 60 degrees.
struct View {
  hd::Engine e;
  hd::ObjectRef eye = e.createObject("Eye");
  hd::Ref<hd::Camera> camera = eye->addComponent<hd::Camera>();
  glm::mat4 vp() const { return hd::cameraViewProjection(*camera, kWidth / kHeight); }
};

TEST(HudMarkerLayout, AMarkerSitsOverItsObjectOrIsPinnedToTheEdgeWithAnArrowTowardIt) {
  struct Case {
    const char* name;
    glm::vec3 world;
    bool pinned;
    glm::vec2 center, arrow;
  };
  // At depth 10 one unit across is 0.974 × 640 / 10 px and one unit up 1.732 × 360 / 10 px.
  const std::vector<Case> cases = {
      {"straight ahead: the screen's centre", {0, 0, 10}, false, {640, 360}, {0, 0}},
      {"ahead, right and up", {2, 1, 10}, false, {764.708f, 422.354f}, {0, 0}},
      {"off the right edge", {100, 0, 10}, true, {1224, 360}, {1, 0}},
      {"off the left edge", {-100, 0, 10}, true, {56, 360}, {-1, 0}},
      {"off the top", {0, 100, 10}, true, {640, 664}, {0, 1}},
      {"off the bottom", {0, -100, 10}, true, {640, 56}, {0, -1}},
      {"off the top right at 45 degrees on screen: the top edge comes first", {100, 100, 10}, true,
       {944, 664}, {0.70711f, 0.70711f}},
      {"on screen but inside the inset: pinned", {9.6f, 0, 10}, true, {1224, 360}, {1, 0}},
      {"right behind the camera: the bottom edge", {0, 0, -10}, true, {640, 56}, {0, -1}},
      {"behind and to the right: the right edge", {10, 0, -10}, true, {1224, 360}, {1, 0}},
      {"behind, left and low", {-10, -2, -5}, true, {56, 243.2f}, {-0.98058f, -0.19612f}},
      {"on the camera's plane, to the left", {-3, 0, 0}, true, {56, 360}, {-1, 0}},
  };
  View v;
  for (const Case& c : cases) {
    const hd::MarkerPlacement p = hd::placeMarker(v.vp(), c.world, kWidth, kHeight, kInset);
    EXPECT_EQ(p.pinned, c.pinned) << c.name;
    EXPECT_NEAR(p.center.x, c.center.x, 0.01f) << c.name;
    EXPECT_NEAR(p.center.y, c.center.y, 0.01f) << c.name;
    EXPECT_NEAR(p.arrow.x, c.arrow.x, 1e-4f) << c.name;
    EXPECT_NEAR(p.arrow.y, c.arrow.y, 1e-4f) << c.name;
  }
  // An inset wider than half the screen holds every pinned marker at the centre, never past it.
  const hd::MarkerPlacement tiny = hd::placeMarker(v.vp(), {100, 0, 10}, 64, 36, 40);
  EXPECT_EQ(tiny.center, glm::vec2(32, 18));
}

TEST(HudMarkerLayout, TheCameraTurnedTurnsWhereMarkersGo) {
  View v;
  v.eye->transform().setEulerAngles({0, 90, 0});  // now looking along +x
  const hd::MarkerPlacement ahead = hd::placeMarker(v.vp(), {10, 0, 0}, kWidth, kHeight, kInset);
  EXPECT_FALSE(ahead.pinned);
  EXPECT_NEAR(ahead.center.x, 640, 0.01f);
  const hd::MarkerPlacement formerlyAhead = hd::placeMarker(v.vp(), {0, 0, 10}, kWidth, kHeight, kInset);
  EXPECT_TRUE(formerlyAhead.pinned);
  EXPECT_NEAR(formerlyAhead.arrow.x, -1, 1e-4f) << "+z is now on the left";
}

TEST(HudMarkerLayout, DistancesAreWholeMetres) {
  const std::vector<std::pair<float, std::string>> cases = {
      {12.4f, "12 m"}, {12.5f, "13 m"}, {0.2f, "0 m"}, {0, "0 m"}, {1234.6f, "1235 m"}};
  for (const auto& [metres, text] : cases) EXPECT_EQ(hd::distanceText(metres), text) << metres;
}

// A HUD service whose player camera is a second camera looking along +x from the origin, a player at
// (0, 0, 3) and markers on a school 12.4 units from it, ahead of that camera.
struct Hud : View {
  hd::ObjectRef side = e.createObject("SideEye");
  hd::Ref<hd::Camera> sideCamera = side->addComponent<hd::Camera>();
  hd::ObjectRef player = e.createObject("Player");
  hd::ObjectRef service = e.createObject("Hud");
  hd::Ref<hd::HudNavigation> nav = service->addComponent<hd::HudNavigation>();
  hd::ObjectRef school = e.createObject("School");
  hd::Ref<hd::HudMarker> marker = school->addComponent<hd::HudMarker>();
  Hud() {
    camera->depth = 1;  // the camera the screen shows: looking along +z
    side->transform().setEulerAngles({0, 90, 0});
    player->transform().setPosition({0, 0, 3});
    school->transform().setPosition({12, 0, 0});
    nav->playerCamera = sideCamera;
    nav->playerController = player;
    marker->icon = "school";
    marker->color = {1, 0, 0, 1};
  }
  hd::HudOverlay overlay(float scale = 1) const { return hd::layOutHud(e, kWidth, kHeight, scale); }
};

TEST(HudMarkerLayout, MarkersArePlacedThroughThePlayerCameraWithTheirDistanceFromThePlayer) {
  Hud h;
  hd::HudOverlay o = h.overlay(1.5f);
  ASSERT_EQ(o.markers.size(), 1u);
  const hd::HudMarkerDraw& m = o.markers[0];
  EXPECT_FALSE(m.placement.pinned) << "ahead of the player camera, though off the seen one";
  EXPECT_NEAR(m.placement.center.x, 640, 0.01f);
  EXPECT_EQ(m.icon, "school");
  EXPECT_EQ(m.color, (hd::Color{1, 0, 0, 1}));
  EXPECT_EQ(m.distance, "12 m");  // sqrt(144 + 9) = 12.37
  EXPECT_FLOAT_EQ(m.size, 56 * 1.5f);
  EXPECT_FLOAT_EQ(m.fontSize, 22 * 1.5f);

  // Without a player camera that is on, the seen camera places it: the school is off its right edge.
  h.sideCamera->setEnabled(false);
  o = h.overlay();
  ASSERT_EQ(o.markers.size(), 1u);
  EXPECT_TRUE(o.markers[0].placement.pinned);
  EXPECT_NEAR(o.markers[0].placement.arrow.x, 1, 1e-4f);

  // No distance without a player to measure from, or when the marker does not show it.
  h.nav->playerController = {};
  EXPECT_EQ(h.overlay().markers[0].distance, "");
  h.nav->playerController = h.player;
  h.marker->showDistance = false;
  EXPECT_EQ(h.overlay().markers[0].distance, "");
}

TEST(HudMarkerLayout, DisabledMarkersAndMarkersOnInactiveObjectsAreLeftOutAndNoCameraShowsNone) {
  Hud h;
  hd::ObjectRef park = h.e.createObject("Park");
  park->addComponent<hd::HudMarker>()->setEnabled(false);
  hd::ObjectRef shop = h.e.createObject("Shop");
  shop->addComponent<hd::HudMarker>();
  shop->setActive(false);
  EXPECT_EQ(h.overlay().markers.size(), 1u);
  h.camera->setEnabled(false);
  h.sideCamera->setEnabled(false);
  EXPECT_TRUE(h.overlay().markers.empty());
}

}  // namespace
