#include "render/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/packages/hud_navigation.h"
#include "platform/packages/screen_control.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace hd {
namespace {

// The pill a hidden control's prompt is shown in, reference units, centred where the control is.
constexpr float kPromptWidth = 300.0f, kPromptHeight = 64.0f, kPromptFont = 30.0f;

struct Walk {
  UiScreen screen;
  const ControlKeys& keys;
  /// The object the HUD's markers are drawn in; null when they go under the whole UI.
  const SceneObject* markerCanvas;
  UiFrame frame;
  int targets = 0;

  // Rects are laid out on the reference screen and drawn at window pixels.
  PixelRect toWindow(const PixelRect& r) const {
    return {r.x * screen.scale, r.y * screen.scale, r.width * screen.scale, r.height * screen.scale};
  }

  // `owner`: the index of the nearest button this object is on or under (-1: none); `dimmed`: that
  // button refuses clicks.
  void visit(const SceneObject& o, float alpha, bool dimmed, int owner) {
    if (!o.activeInHierarchy()) return;
    // An enabled button with a Rect: what is drawn on its object and under it belongs to it (the
    // target pushed below takes this index), dimmed while it refuses clicks.
    if (Ref<Button> own = o.getComponent<Button>(); own && own->enabled() && o.getComponent<Rect>()) {
      dimmed = !clickRefusal(own).empty();
      owner = static_cast<int>(frame.buttons.size());
    }
    if (Ref<CanvasGroup> group = o.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    if (Ref<ScreenControl> control = o.getComponent<ScreenControl>(); control && control->enabled() && !keys.drawControls) {
      prompt(o, *control, alpha);
      return;
    }
    if (&o == markerCanvas)
      frame.draws.push_back(
          {UiDrawKind::HudMarkers, {}, {1, 1, 1, alpha}, {}, 0.0f, 0.0f, {}, TextAlignment::MiddleCenter, false, -1});
    if (Ref<Rect> rect = o.getComponent<Rect>()) {
      const PixelRect r = toWindow(screenRect(*rect, screen.reference));
      auto faded = [alpha](Color c) {
        c.a *= alpha;
        return c;
      };
      if (Ref<Image> image = o.getComponent<Image>(); image && image->enabled())
        frame.draws.push_back({UiDrawKind::Image, r, faded(image->color), {}, 0.0f, 0.0f, image->drawnSprite(),
                               TextAlignment::MiddleCenter, dimmed, owner});
      if (Ref<Slider> slider = o.getComponent<Slider>(); slider && slider->enabled()) {
        const float span = slider->maxValue() - slider->minValue();
        const float fill = span > 0.0f ? (slider->value() - slider->minValue()) / span : 0.0f;
        frame.draws.push_back(
            {UiDrawKind::Slider, r, faded(Color{}), {}, 0.0f, fill, {}, TextAlignment::MiddleCenter, dimmed, owner});
        frame.sliders.push_back({r, slider, targets++});
      }
      if (Ref<Text> text = o.getComponent<Text>(); text && text->enabled())
        frame.draws.push_back({UiDrawKind::Text, r, faded(text->color), text->text(),
                               static_cast<float>(text->fontSize) * screen.scale, 0.0f, {}, text->alignment, dimmed,
                               owner});
      if (Ref<Button> button = o.getComponent<Button>(); button && button->enabled())
        frame.buttons.push_back({r, button, targets++});
    }
    for (const SceneObject* child : o.children()) visit(*child, alpha, dimmed, owner);
  }

  // In place of a hidden control: its key and prompt on a HUD pill, kept on the screen.
  void prompt(const SceneObject& o, const ScreenControl& control, float alpha) {
    auto key = keys.byInput.find(control.input);
    Ref<Rect> rect = o.getComponent<Rect>();
    if (control.prompt.empty() || key == keys.byInput.end() || key->second.empty() || !rect) return;
    const PixelRect at = screenRect(*rect, screen.reference);
    const float w = std::min(kPromptWidth, screen.reference.width);
    const float x = std::clamp(at.x + at.width / 2 - w / 2, 0.0f, screen.reference.width - w);
    const float y = std::clamp(at.y + at.height / 2 - kPromptHeight / 2, 0.0f, screen.reference.height - kPromptHeight);
    const PixelRect r = toWindow({x, y, w, kPromptHeight});
    frame.draws.push_back({UiDrawKind::Image, r, {1, 1, 1, alpha}, {}, 0.0f, 0.0f, "ui/hud_pill",
                           TextAlignment::MiddleCenter, false, -1});
    frame.draws.push_back({UiDrawKind::Text, r, {1, 1, 1, alpha}, key->second + "  " + control.prompt,
                           kPromptFont * screen.scale, 0.0f, {}, TextAlignment::MiddleCenter, false, -1});
  }
};

bool holds(const PixelRect& r, float x, float y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

// The topmost target of `targets` (in drawing order) holding the point; null when none does.
template <class Target>
const Target* topmostAt(const std::vector<Target>& targets, float x, float y) {
  for (auto it = targets.rbegin(); it != targets.rend(); ++it)
    if (holds(it->rect, x, y)) return &*it;
  return nullptr;
}

}  // namespace

UiScreen uiScreenFor(float width, float height) {
  if (width <= 0.0f || height <= 0.0f) return {{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f};  // nothing shows, nothing is hit
  const float scale = height / kUiReferenceHeight;
  return {{0.0f, 0.0f, width / scale, kUiReferenceHeight}, scale};
}

UiFrame layOutUi(const Engine& engine, float width, float height, const ControlKeys& keys) {
  const UiScreen screen = uiScreenFor(width, height);
  HudOverlay hud = layOutHud(engine, width, height, screen.scale);
  Ref<HudNavigation> nav = findHudNavigation(engine);
  const SceneObject* markerCanvas = nav && !hud.markers.empty() ? nav->markerCanvas.get() : nullptr;
  Walk walk{screen, keys, markerCanvas, {}};
  if (!hud.markers.empty() && !markerCanvas)
    walk.frame.draws.push_back(
        {UiDrawKind::HudMarkers, {}, {}, {}, 0.0f, 0.0f, {}, TextAlignment::MiddleCenter, false, -1});
  for (const SceneObject* root : engine.roots()) walk.visit(*root, 1.0f, false, -1);
  walk.frame.hud = std::move(hud);
  walk.frame.screen = screen;
  return std::move(walk.frame);
}

const UiButtonTarget* buttonTargetAt(const UiFrame& frame, float x, float y) {
  const UiButtonTarget* top = topmostAt(frame.buttons, x, y);
  return top && clickRefusal(top->button).empty() ? top : nullptr;
}

Ref<Button> buttonAt(const UiFrame& frame, float x, float y) {
  const UiButtonTarget* target = buttonTargetAt(frame, x, y);
  return target ? target->button : Ref<Button>{};
}

Ref<Button> clickedButton(const Engine& engine, const UiFrame& frame, float x, float y) {
  Ref<Button> button = buttonAt(frame, x, y);
  if (!button || frame.screen.scale <= 0.0f) return button;
  const glm::vec2 onReference{x / frame.screen.scale, y / frame.screen.scale};
  return uiCoverAt(engine, button->object(), onReference, frame.screen.reference) ? Ref<Button>{} : button;
}

Ref<Slider> sliderAt(const UiFrame& frame, float x, float y) {
  const UiSliderTarget* top = topmostAt(frame.sliders, x, y);
  if (!top) return {};
  if (const UiButtonTarget* button = topmostAt(frame.buttons, x, y); button && button->order > top->order) return {};
  const Slider* slider = top->slider.get();
  if (!slider || !slideRefusal(*slider).empty()) return {};
  return top->slider;
}

float sliderValueAt(const Slider& slider, const PixelRect& rect, float x) {
  const float along = rect.width > 0.0f ? std::clamp((x - rect.x) / rect.width, 0.0f, 1.0f) : 0.0f;
  const float value = slider.minValue() + (slider.maxValue() - slider.minValue()) * along;
  // The slider's own rule for its range: max then min, so crossed bounds give the lower one.
  return std::max(slider.minValue(), std::min(value, slider.maxValue()));
}

}  // namespace hd
