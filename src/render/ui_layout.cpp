/*
 * Walks the scene from each root, parents before children, and flattens its UI components into a
 * list of draws and a list of button rectangles. Alpha and the dimmed flag go down by value, so
 * what an object changes reaches its descendants but not its siblings. The hit test needs only the
 * finished frame and reads its buttons from last to first.
 */
#include "render/ui_layout.h"

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_image.h"
#include "platform/ui_slider.h"
#include "platform/ui_text.h"

namespace hd {
namespace {

struct Walk {
  PixelRect screen;
  float fontScale;
  UiFrame frame;

  void visit(const SceneObject& o, float alpha, bool dimmed) {
    // An inactive object ends the walk of its whole branch.
    if (!o.activeInHierarchy()) return;
    // An enabled button that refuses clicks is drawn dimmed, with everything on and under it.
    if (Ref<Button> button = o.getComponent<Button>(); button && button->enabled() && !clickRefusal(button).empty())
      dimmed = true;
    // Nested groups multiply: 0.5 inside 0.5 draws at 0.25. This applies without a Rect too, since
    // the children still inherit it.
    if (Ref<CanvasGroup> group = o.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    if (Ref<Rect> rect = o.getComponent<Rect>()) {
      const PixelRect r = screenRect(*rect, screen);
      auto faded = [alpha](Color c) {
        c.a *= alpha;
        return c;
      };
      // The order of these pushes puts an object's slider over its image and its text over both.
      if (Ref<Image> image = o.getComponent<Image>(); image && image->enabled())
        frame.draws.push_back({UiDrawKind::Image, r, faded(image->color), {}, 0.0f, 0.0f, image->drawnSprite(),
                               TextAlignment::MiddleCenter, dimmed});
      if (Ref<Slider> slider = o.getComponent<Slider>(); slider && slider->enabled()) {
        const float span = slider->maxValue() - slider->minValue();
        // A value of 4 between 0 and 10 gives 0.4; an empty or reversed range gives 0 instead of a
        // division by zero.
        const float fill = span > 0.0f ? (slider->value() - slider->minValue()) / span : 0.0f;
        frame.draws.push_back({UiDrawKind::Slider, r, faded(Color{}), {}, 0.0f, fill, {}, TextAlignment::MiddleCenter, dimmed});
      }
      if (Ref<Text> text = o.getComponent<Text>(); text && text->enabled())
        frame.draws.push_back(
            {UiDrawKind::Text, r, faded(text->color), text->text(), static_cast<float>(text->fontSize) * fontScale, 0.0f,
             {}, text->alignment, dimmed});
      if (Ref<Button> button = o.getComponent<Button>(); button && button->enabled())
        frame.buttons.push_back({r, button});
    }
    for (const SceneObject* child : o.children()) visit(*child, alpha, dimmed);
  }
};

bool holds(const PixelRect& r, float x, float y) {
  // The right and top edges are left out, so a point on the border of two touching rectangles
  // belongs to one of them.
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

UiFrame layOutUi(const Engine& engine, float width, float height, float fontScale) {
  Walk walk{{0.0f, 0.0f, width, height}, fontScale, {}};
  for (const SceneObject* root : engine.roots()) walk.visit(*root, 1.0f, false);
  return std::move(walk.frame);
}

Ref<Button> buttonAt(const UiFrame& frame, float x, float y) {
  for (auto it = frame.buttons.rbegin(); it != frame.buttons.rend(); ++it) {
    if (!holds(it->rect, x, y)) continue;
    // Asked at click time, as the button's state may have changed since the layout.
    if (!clickRefusal(it->button).empty()) return {};
    return it->button;
  }
  return {};
}

}  // namespace hd
