/*
 * Builds a small tree of cameras and checks the order they are drawn in, and that inactive or
 * disabled ones are left out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/view/camera.h"
#include "platform/core/engine.h"

namespace {

TEST(Camera, DrawOrderIsAscendingDepthWithTiesInDepthFirstOrder) {
  hd::Engine e;
  auto add = [&](const char* name, float depth, hd::SceneObject* parent = nullptr) {
    hd::ObjectRef o = e.createObject(name, parent);
    o->addComponent<hd::Camera>()->depth = depth;
    return o;
  };
  hd::ObjectRef rig = add("Rig", 0);
  // Visited before Tps as Rig's child, yet drawn last: depth outranks tree order, which only
  // settles the Rig and Tps tie at 0.
  add("Cutscene", 5, rig.get());
  add("Tps", 0);
  add("Overlay", -1);
  hd::ObjectRef off = add("Off", 9);
  off->setActive(false);
  hd::ObjectRef disabled = add("Disabled", 9);
  disabled->getComponent<hd::Camera>()->setEnabled(false);

  std::vector<std::string> order;
  for (auto& c : hd::camerasInDrawOrder(e)) order.push_back(c->object().name());
  EXPECT_EQ(order, (std::vector<std::string>{"Overlay", "Rig", "Tps", "Cutscene"}))
      << "the last one drawn is what is seen";
}

}  // namespace
