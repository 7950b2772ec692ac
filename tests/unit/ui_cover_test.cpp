// What is drawn over a control: the first visible image after it in drawing order (depth first from
// the roots), never one drawn before it or inside it, seen through the canvas groups above it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_pointer_refusal.h"
#include "platform/ui/ui_rect.h"

namespace {

// Canvas (group)
//   Before        full screen, drawn before the control
//   Panel (group)
//     Control     the control asked about
//       Inner     full screen, inside the control
//     Sibling     full screen, after the control
//   Uncle         full screen, after the control's parent
// Later           full screen, a later root
struct CoverScene {
  hd::Engine engine;
  hd::SceneObject* canvas = add("Canvas", nullptr, false, true);
  hd::SceneObject* before = add("Before", canvas, true, false);
  hd::SceneObject* panel = add("Panel", canvas, false, true);
  hd::SceneObject* control = add("Control", panel, true, false);
  hd::SceneObject* inner = add("Inner", control, true, false);
  hd::SceneObject* sibling = add("Sibling", panel, true, false);
  hd::SceneObject* uncle = add("Uncle", canvas, true, false);
  hd::SceneObject* later = add("Later", nullptr, true, false);

  hd::SceneObject* add(const char* name, hd::SceneObject* parent, bool image, bool group) {
    hd::SceneObject& o = *engine.createObject(name, parent);
    hd::Rect& rect = *o.addComponent<hd::Rect>();
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {0.0f, 0.0f};
    if (image) o.addComponent<hd::Image>();
    if (group) o.addComponent<hd::CanvasGroup>();
    return &o;
  }
  std::string coverName() {
    const hd::SceneObject* cover = hd::uiCoverAt(engine, *control, {640.0f, 360.0f}, hd::kUiReferenceScreen);
    return cover ? cover->name() : "";
  }
};

TEST(UiCover, TheFirstVisibleImageDrawnAfterTheControlCoversIt) {
  struct Case {
    const char* what;
    std::vector<const char*> hidden;  // objects switched off
    float canvasAlpha, panelAlpha;
    const char* cover;  // "" when nothing covers the control
  };
  const Case cases[] = {
      {"a later sibling first", {}, 1.0f, 1.0f, "Sibling"},
      {"then what follows the parent", {"Canvas/Panel/Sibling"}, 1.0f, 1.0f, "Uncle"},
      {"then a later root", {"Canvas/Panel/Sibling", "Canvas/Uncle"}, 1.0f, 1.0f, "Later"},
      {"never what is drawn before or inside", {"Canvas/Panel/Sibling", "Canvas/Uncle", "Later"}, 1.0f, 1.0f, ""},
      {"a group faded out above the sibling", {"Canvas/Uncle", "Later"}, 1.0f, 0.0f, ""},
      {"the panel's fade leaves the uncle", {}, 1.0f, 0.0f, "Uncle"},
      {"the canvas's fade reaches every child", {}, 0.0f, 1.0f, "Later"},
      {"an inactive control is covered by nothing", {"Canvas/Panel/Control"}, 1.0f, 1.0f, ""},
      {"nor one under an inactive parent", {"Canvas/Panel"}, 1.0f, 1.0f, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CoverScene s;
    for (const char* path : c.hidden) s.engine.find(path)->setActive(false);
    s.canvas->getComponent<hd::CanvasGroup>()->setAlpha(c.canvasAlpha);
    s.panel->getComponent<hd::CanvasGroup>()->setAlpha(c.panelAlpha);
    EXPECT_EQ(s.coverName(), c.cover);
  }
}

}  // namespace
