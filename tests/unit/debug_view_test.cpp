// The window's debug view, without OpenGL: what it gathers (a component's own lines, the trigger
// volumes, the navigation mesh) and how a line that passes behind the camera is cut.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine_fixture.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"
#include "render/ui/debug_view.h"

namespace {

class Marker : public hd::Component, public hd::DebugDrawn {
 public:
  void drawDebug(std::vector<hd::DebugLine>& out) const override { out.push_back({{0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1}}); }
};

TEST(DebugView, GathersComponentsLinesTriggerEdgesAndTheNavigationMesh) {
  hdtest::TestEngine t;
  auto& nav = static_cast<hd::NavigationSystem&>(t.engine.addSystem(std::make_unique<hd::NavigationSystem>(t.engine)));
  hd::ObjectRef floor = t.engine.createObject("Floor");
  floor->transform().setPosition({0, -0.5f, 0});
  floor->addComponent<hd::BoxCollider>()->size = {10, 1, 10};
  nav.rebuild();
  t.engine.createObject("Marked")->addComponent<Marker>();
  hd::ObjectRef hidden = t.engine.createObject("Hidden");
  hidden->addComponent<Marker>();
  hidden->setActive(false);
  auto zone = t.engine.createObject("Zone")->addComponent<hd::BoxCollider>();
  zone->isTrigger = true;

  const std::vector<hd::DebugLine> lines = hd::collectDebugLines(t.engine);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().color, (hd::Color{1, 0, 0, 1})) << "the active component's line comes first, once";
  EXPECT_NE(lines[1].color, (hd::Color{1, 0, 0, 1}));
  size_t triggerEdges = 0, meshEdges = 0;
  for (const hd::DebugLine& l : lines) {
    if (l.color == lines.back().color) ++triggerEdges;
    else if (l.color != lines.front().color) ++meshEdges;
  }
  EXPECT_EQ(triggerEdges, 12u) << "a trigger box is its twelve edges; the solid floor is none";
  EXPECT_GE(meshEdges, 3u);
}

TEST(DebugView, CutsALineWherePassesBehindTheCameraAndDropsOneWhollyBehind) {
  // A camera at the origin looking along -z (OpenGL's convention: glm's lookAt).
  const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                       glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
  const std::vector<hd::DebugLine> lines{{{0, 0, -5}, {0, 0, -10}, {}}, {{0, 0, 5}, {0, 0, 10}, {}}, {{1, 0, -5}, {1, 0, 5}, {}}};
  const std::vector<hd::ScreenLine> out = hd::projectDebugLines(lines, vp, 100, 100);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(out[0].from.x, 50.0f, 1e-3f);
  EXPECT_NEAR(out[0].from.y, 50.0f, 1e-3f);
  // The line running from in front to behind ends where it meets the near limit, far to the right.
  EXPECT_TRUE(std::isfinite(out[1].to.x));
  EXPECT_GT(out[1].to.x, 100.0f);
}

}  // namespace
