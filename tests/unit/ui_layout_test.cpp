// The window's UI, checked without OpenGL: what a frame draws where (rects laid out on the reference
// screen and scaled to the window, drawing order, canvas group alpha, what is left out), which button a
// click reaches, and which slider a press takes hold of and the value the pointer gives it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/packages/hud_marker.h"
#include "platform/packages/hud_navigation.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "render/ui/slider_drag.h"
#include "render/ui/ui_layout.h"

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

namespace {

void expectRect(const PixelRect& got, const PixelRect& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 0.01f) << what;
  EXPECT_NEAR(got.y, want.y, 0.01f) << what;
  EXPECT_NEAR(got.width, want.width, 0.01f) << what;
  EXPECT_NEAR(got.height, want.height, 0.01f) << what;
}

// A panel in the top-right corner, a button at the bottom centre and a bar stretched along the bottom
// with 20 units left free at each end, on a full-screen canvas.
struct Anchored {
  hd::Engine e;
  hd::ObjectRef canvas = e.createObject("Canvas");
  hd::ObjectRef panel = e.createObject("Panel", canvas.get());
  hd::ObjectRef go = e.createObject("Go", canvas.get());
  hd::ObjectRef bar = e.createObject("Bar", canvas.get());
  Anchored() {
    auto full = canvas->addComponent<hd::Rect>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    addRect(*panel, {1, 1}, {-10, -10}, {200, 100});
    panel->addComponent<hd::Image>();
    auto r = go->addComponent<hd::Rect>();
    r->anchorMin = r->anchorMax = {0.5f, 0.0f};
    r->anchoredPosition = {0, 75};
    r->sizeDelta = {300, 110};
    go->addComponent<hd::Image>();
    go->addComponent<hd::Button>();
    auto b = bar->addComponent<hd::Rect>();
    b->anchorMin = {0, 0};
    b->anchorMax = {1, 0};
    b->pivot = {0.5f, 0.0f};
    b->sizeDelta = {-40, 10};
    bar->addComponent<hd::Image>();
  }
};

TEST(UiLayout, TheUiIsLaidOutOnAReferenceScreen720HighAndScaledByTheWindowsHeight) {
  struct Case {
    float width, height;
    PixelRect panel, go, bar;
  };
  // The reference screen is 720 high and 720 × width / height wide: 1280 at 16:9, 960 at 4:3, 1706.67
  // at 64:27; every rect is then scaled by height / 720.
  const std::vector<Case> cases = {
      {1280, 720, {1070, 610, 200, 100}, {490, 20, 300, 110}, {20, 0, 1240, 10}},
      {1920, 1080, {1605, 915, 300, 150}, {735, 30, 450, 165}, {30, 0, 1860, 15}},
      {1024, 768, {800, 650.667f, 213.333f, 106.667f}, {352, 21.333f, 320, 117.333f}, {21.333f, 0, 981.333f, 10.667f}},
      {2560, 1080, {2245, 915, 300, 150}, {1055, 30, 450, 165}, {30, 0, 2500, 15}},
      {640, 360, {535, 305, 100, 50}, {245, 10, 150, 55}, {10, 0, 620, 5}},
  };
  for (const Case& c : cases) {
    Anchored a;
    const std::string size = std::to_string(int(c.width)) + "x" + std::to_string(int(c.height));
    const hd::UiFrame f = hd::layOutUi(a.e, c.width, c.height);
    ASSERT_EQ(f.draws.size(), 3u) << size;
    expectRect(f.draws[0].rect, c.panel, size + " top-right panel");
    expectRect(f.draws[1].rect, c.go, size + " bottom button");
    expectRect(f.draws[2].rect, c.bar, size + " stretched bar");
    ASSERT_EQ(f.buttons.size(), 1u) << size;
    expectRect(f.buttons[0].rect, c.go, size + " the click target is the drawn rect");
    // Clicks land inside the drawn button and not just past its right edge or above its top.
    EXPECT_TRUE(hd::buttonAt(f, c.go.x + c.go.width / 2, c.go.y + c.go.height / 2)) << size;
    EXPECT_TRUE(hd::buttonAt(f, c.go.x + 0.5f, c.go.y + 0.5f)) << size;
    EXPECT_FALSE(hd::buttonAt(f, c.go.x + c.go.width + 0.5f, c.go.y + 1)) << size;
    EXPECT_FALSE(hd::buttonAt(f, c.go.x + 1, c.go.y + c.go.height + 0.5f)) << size;
  }
  // A window with no area (minimised) shows everything at no size, so nothing can be hit.
  const hd::UiFrame empty = hd::layOutUi(Anchored().e, 0, 0);
  ASSERT_EQ(empty.draws.size(), 3u);
  EXPECT_EQ(empty.draws[0].rect, (PixelRect{0, 0, 0, 0}));
  EXPECT_FALSE(hd::buttonAt(empty, 0, 0));
}

TEST(UiLayout, ASliderTakesTheValueUnderThePointerAlongItsWidth) {
  struct Case {
    const char* name;
    float min, max;
    float x;
    float expected;
  };
  // The slider is drawn at x 100-300.
  const std::vector<Case> cases = {
      {"left edge", 10, 20, 100, 10},      {"right edge", 10, 20, 300, 20},
      {"a quarter along", 10, 20, 150, 12.5f}, {"beyond the left end", 10, 20, -50, 10},
      {"beyond the right end", 10, 20, 900, 20}, {"a range that falls from left to right", 20, 10, 150, 20},
  };
  for (const Case& c : cases) {
    hd::Engine e;
    hd::ObjectRef o = e.createObject("Volume");
    auto slider = o->addComponent<hd::Slider>();
    slider->setMaxValue(c.max);
    slider->setMinValue(c.min);
    EXPECT_FLOAT_EQ(hd::sliderValueAt(*slider, {100, 0, 200, 30}, c.x), c.expected) << c.name;
  }
  hd::Engine e;
  auto slider = e.createObject("Flat")->addComponent<hd::Slider>();
  EXPECT_FLOAT_EQ(hd::sliderValueAt(*slider, {100, 0, 0, 30}, 150), 0.0f) << "no width: the lower end";
}

// A slider on the left half of the bottom, 0-10 from x 100 to 500 (y 0-40), and a button over its right
// quarter; the window is 1280 × 720, so reference units are pixels.
struct Drag {
  hd::Engine e;
  hd::ObjectRef canvas = e.createObject("Canvas");
  hd::ObjectRef volume = e.createObject("Volume", canvas.get());
  hd::ObjectRef mute = e.createObject("Mute", canvas.get());
  hd::Ref<hd::Slider> slider;
  hd::SliderDrag drag;
  Drag() {
    addRect(*canvas, {0, 0}, {0, 0}, {1280, 720});
    addRect(*volume, {0, 0}, {100, 0}, {400, 40});
    slider = volume->addComponent<hd::Slider>();
    slider->setMaxValue(10);
    addRect(*mute, {0, 0}, {400, 0}, {100, 40});
    mute->addComponent<hd::Button>();
  }
  // One frame: the pointer as the window reads it, then the engine's frame, where queued input lands.
  float frame(float x, bool down) {
    drag.update(hd::layOutUi(e, 1280, 720), {x, 20}, down);
    e.runFrame(1.0 / 60);
    return slider->value();
  }
};

TEST(UiLayout, APressOnASliderDragsItUntilReleasedThroughTheInputQueue) {
  Drag d;
  d.drag.update(hd::layOutUi(d.e, 1280, 720), {200, 20}, true);
  EXPECT_TRUE(d.drag.held() == d.slider);
  EXPECT_FLOAT_EQ(d.slider->value(), 0.0f) << "not before step 4";
  d.e.runFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(d.slider->value(), 2.5f) << "the press sets the value under it";
  EXPECT_FLOAT_EQ(d.frame(0, true), 0.0f) << "held beyond the left end";
  EXPECT_FLOAT_EQ(d.frame(450, true), 8.75f) << "over the button, the drag goes on";
  EXPECT_FLOAT_EQ(d.frame(2000, true), 10.0f) << "beyond the right end";
  EXPECT_FLOAT_EQ(d.frame(300, false), 10.0f) << "released: a move does nothing";
  EXPECT_FALSE(d.drag.held());
  EXPECT_FLOAT_EQ(d.frame(300, false), 10.0f);
  EXPECT_FLOAT_EQ(d.frame(150, true), 1.25f) << "a new press takes hold again";
}

TEST(UiLayout, APressThatASliderRefusesOrThatAButtonOverItTakesMovesNothing) {
  struct Case {
    const char* name;
    std::function<void(Drag&)> change;
    float x;
  };
  const std::vector<Case> cases = {
      {"under a non-interactable canvas group",
       [](Drag& d) { d.canvas->addComponent<hd::CanvasGroup>()->interactable = false; }, 200},
      {"a slider that is not interactable", [](Drag& d) { d.slider->interactable = false; }, 200},
      {"a disabled slider", [](Drag& d) { d.slider->setEnabled(false); }, 200},
      {"an inactive slider", [](Drag& d) { d.volume->setActive(false); }, 200},
      {"a button drawn over it takes the press", nullptr, 450},
      {"a press beside it", nullptr, 50},
  };
  for (const Case& c : cases) {
    Drag d;
    if (c.change) c.change(d);
    d.frame(c.x, true);
    EXPECT_FLOAT_EQ(d.frame(250, true), 0.0f) << c.name;
    EXPECT_FALSE(d.drag.held()) << c.name;
  }
  // Refused when the queued value lands: the group turned off between the press and step 4.
  Drag d;
  d.drag.update(hd::layOutUi(d.e, 1280, 720), {200, 20}, true);
  d.canvas->addComponent<hd::CanvasGroup>()->interactable = false;
  d.e.runFrame(1.0 / 60);
  EXPECT_FLOAT_EQ(d.slider->value(), 0.0f);
  EXPECT_EQ(hd::slideRefusal(*d.slider), "'Canvas/Volume' is under the non-interactable canvas group on 'Canvas'");
}

}  // namespace

namespace {

// A camera looking at a marked school, and a UI of a panel, the markers' canvas (alpha 0.5) and a
// pause screen over it.
struct Markers {
  hd::Engine e;
  hd::ObjectRef eye = e.createObject("Eye");
  hd::ObjectRef school = e.createObject("School");
  hd::ObjectRef hud = e.createObject("Hud");
  hd::ObjectRef ui = e.createObject("Canvas");
  hd::ObjectRef panel = e.createObject("Panel", ui.get());
  hd::ObjectRef canvas = e.createObject("HudMarkers", ui.get());
  hd::ObjectRef pause = e.createObject("Pause", ui.get());
  hd::Ref<hd::HudNavigation> nav = hud->addComponent<hd::HudNavigation>();
  Markers() {
    eye->addComponent<hd::Camera>();
    school->transform().setPosition({0, 0, 10});
    school->addComponent<hd::HudMarker>();
    addRect(*ui, {0, 0}, {0, 0}, {1280, 720});
    for (hd::SceneObject* o : {panel.get(), pause.get()}) {
      addRect(*o, {0.5f, 0.5f}, {0, 0}, {100, 100});
      o->addComponent<hd::Image>();
    }
    addRect(*canvas, {0, 0}, {0, 0}, {1280, 720});
    canvas->addComponent<hd::CanvasGroup>()->setAlpha(0.5f);
    nav->markerCanvas = canvas;
  }
  std::vector<hd::UiDrawKind> kinds(float* markerAlpha = nullptr) const {
    std::vector<hd::UiDrawKind> out;
    for (const hd::UiDraw& d : hd::layOutUi(e, 1280, 720).draws) {
      out.push_back(d.kind);
      if (d.kind == hd::UiDrawKind::HudMarkers && markerAlpha) *markerAlpha = d.color.a;
    }
    return out;
  }
};

TEST(UiLayout, MarkersAreDrawnInTheirCanvasPlaceWithItsAlphaAndHideWithIt) {
  using K = hd::UiDrawKind;
  Markers m;
  float alpha = 0;
  EXPECT_EQ(m.kinds(&alpha), (std::vector<K>{K::Image, K::HudMarkers, K::Image})) << "over the panel, under the pause screen";
  EXPECT_FLOAT_EQ(alpha, 0.5f);
  m.canvas->setActive(false);
  EXPECT_EQ(m.kinds(), (std::vector<K>{K::Image, K::Image})) << "a hidden HUD hides its markers";
  m.nav->markerCanvas = {};
  EXPECT_EQ(m.kinds(&alpha), (std::vector<K>{K::HudMarkers, K::Image, K::Image})) << "no canvas: under the whole UI";
  EXPECT_FLOAT_EQ(alpha, 1.0f);
  m.school->getComponent<hd::HudMarker>()->setEnabled(false);
  EXPECT_EQ(m.kinds(), (std::vector<K>{K::Image, K::Image})) << "nothing to mark, nothing drawn";
}

}  // namespace
