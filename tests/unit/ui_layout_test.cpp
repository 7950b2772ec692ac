// The window's UI, checked without OpenGL: what a frame draws where (rects laid out on the reference
// screen and scaled to the window, drawing order, canvas group alpha, what is left out), which button a
// click reaches, and which slider a press takes hold of and the value the pointer gives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_image.h"
#include "platform/ui_rect.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"
#include "render/ui_layout.h"

namespace {

using hd::PixelRect;

hd::Ref<hd::Rect> addRect(hd::SceneObject& o, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto r = o.addComponent<hd::Rect>();
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

// A full-screen canvas with a group, a top-right panel (an image under a label), and a slider on an
// object without a Rect's child.
struct Screen {
  hd::Engine e;
  hd::ObjectRef canvas = e.createObject("Canvas");
  hd::ObjectRef panel = e.createObject("Panel", canvas.get());
  hd::ObjectRef label = e.createObject("Label", panel.get());
  hd::ObjectRef holder = e.createObject("Holder", canvas.get());
  hd::ObjectRef bar = e.createObject("Bar", holder.get());
  Screen() {
    auto full = canvas->addComponent<hd::Rect>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    canvas->addComponent<hd::CanvasGroup>()->setAlpha(0.5f);
    addRect(*panel, {1, 1}, {-10, -10}, {200, 100});
    panel->addComponent<hd::Image>()->color = {0.2f, 0.4f, 0.8f, 0.8f};
    addRect(*label, {0, 0}, {5, 5}, {50, 20});
    auto text = label->addComponent<hd::Text>();
    text->setUtf16({u'G', u'o', 0xD83D});  // a pair cut in half
    text->fontSize = 20;
    addRect(*bar, {0, 0}, {0, 0}, {300, 10});
    auto slider = bar->addComponent<hd::Slider>();
    slider->setMinValue(10);
    slider->setMaxValue(20);
    slider->setValue(12.5f);
  }
};

TEST(UiLayout, LaysOutDrawsAtTheScreenSizeInDrawingOrderWithGroupAlpha) {
  Screen s;
  const hd::UiFrame f = hd::layOutUi(s.e, 1280, 720);
  ASSERT_EQ(f.draws.size(), 3u);

  EXPECT_EQ(f.draws[0].kind, hd::UiDrawKind::Image);
  EXPECT_EQ(f.draws[0].rect, (PixelRect{1070, 610, 200, 100})) << "top right, 10 px in";
  EXPECT_FLOAT_EQ(f.draws[0].color.b, 0.8f);
  EXPECT_FLOAT_EQ(f.draws[0].color.a, 0.4f) << "the canvas group's alpha multiplies the image's";

  EXPECT_EQ(f.draws[1].kind, hd::UiDrawKind::Text) << "a child draws over its parent";
  EXPECT_EQ(f.draws[1].rect, (PixelRect{1075, 615, 50, 20}));
  EXPECT_EQ(f.draws[1].text, "Go\xEF\xBF\xBD");
  EXPECT_FLOAT_EQ(f.draws[1].fontSize, 20.0f) << "the reference screen's own size";

  EXPECT_EQ(f.draws[2].kind, hd::UiDrawKind::Slider);
  EXPECT_EQ(f.draws[2].rect, (PixelRect{0, 0, 300, 10})) << "an object without a Rect is skipped over";
  EXPECT_FLOAT_EQ(f.draws[2].fill, 0.25f);

  // The same UI on a window half as high is the same picture at half the size, texts too.
  const hd::UiFrame half = hd::layOutUi(s.e, 640, 360);
  EXPECT_EQ(half.draws[0].rect, (PixelRect{535, 305, 100, 50}));
  EXPECT_FLOAT_EQ(half.draws[1].fontSize, 10.0f);
}

TEST(UiLayout, LeavesOutInactiveObjectsDisabledComponentsAndComponentsWithoutARect) {
  Screen s;
  s.label->getComponent<hd::Text>()->setEnabled(false);
  s.holder->setActive(false);
  hd::ObjectRef loose = s.e.createObject("Loose");  // an image with no Rect has nowhere to be
  loose->addComponent<hd::Image>();
  const hd::UiFrame f = hd::layOutUi(s.e, 800, 600);
  ASSERT_EQ(f.draws.size(), 1u);
  EXPECT_EQ(f.draws[0].kind, hd::UiDrawKind::Image);

  // Nested groups multiply; a disabled group fades nothing.
  s.panel->addComponent<hd::CanvasGroup>()->setAlpha(0.5f);
  EXPECT_FLOAT_EQ(hd::layOutUi(s.e, 800, 600).draws[0].color.a, 0.2f);
  s.canvas->getComponent<hd::CanvasGroup>()->setEnabled(false);
  EXPECT_FLOAT_EQ(hd::layOutUi(s.e, 800, 600).draws[0].color.a, 0.4f);
}

// Two overlapping buttons: Back (0,0)-(100,50) and Go on top of it at (50,0)-(150,50).
struct Buttons {
  hd::Engine e;
  hd::ObjectRef canvas = e.createObject("Canvas");
  hd::ObjectRef back = e.createObject("Back", canvas.get());
  hd::ObjectRef go = e.createObject("Go", canvas.get());
  Buttons() {
    addRect(*back, {0, 0}, {0, 0}, {100, 50});
    back->addComponent<hd::Button>();
    addRect(*go, {0, 0}, {50, 0}, {100, 50});
    go->addComponent<hd::Button>();
  }
  std::string at(float x, float y) {
    hd::Ref<hd::Button> b = hd::buttonAt(hd::layOutUi(e, 800, 600), x, y);
    return b ? b->object().name() : "none";
  }
};

TEST(UiLayout, AClickGoesToTheTopmostButtonUnderItWhenThatButtonWouldTakeIt) {
  struct Case {
    const char* name;
    std::function<void(Buttons&)> change;
    float x, y;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"inside the lower button only", nullptr, 20, 20, "Back"},
      {"where they overlap: the later one is on top", nullptr, 75, 20, "Go"},
      {"the bottom-left corner is inside", nullptr, 0, 0, "Back"},
      {"the far edge is outside", nullptr, 150, 20, "none"},
      {"above both", nullptr, 75, 50, "none"},
      {"a non-interactable button on top takes the click and does nothing",
       [](Buttons& b) { b.go->getComponent<hd::Button>()->interactable = false; }, 75, 20, "none"},
      {"under a non-interactable canvas group",
       [](Buttons& b) { b.canvas->addComponent<hd::CanvasGroup>()->interactable = false; }, 20, 20, "none"},
      {"a disabled button is no target, so the one under it takes the click",
       [](Buttons& b) { b.go->getComponent<hd::Button>()->setEnabled(false); }, 75, 20, "Back"},
      {"an inactive button is not there", [](Buttons& b) { b.go->setActive(false); }, 75, 20, "Back"},
  };
  for (const Case& c : cases) {
    Buttons b;
    if (c.change) c.change(b);
    EXPECT_EQ(b.at(c.x, c.y), c.expected) << c.name;
  }
}

TEST(UiLayout, AButtonDestroyedSinceTheFrameWasLaidOutTakesNoClick) {
  Buttons b;
  const hd::UiFrame shown = hd::layOutUi(b.e, 800, 600);
  b.e.destroy(b.go);
  b.e.runFrame(1.0 / 60);
  EXPECT_FALSE(hd::buttonAt(shown, 75, 20));
}

}  // namespace
