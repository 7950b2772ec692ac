/*
 * Keeps a list of running colour fades and moves them on by each frame's game time. A call to
 * crossFade adds an entry, advance writes the blended colour into the image and drops finished
 * entries, and componentDestroyed drops the entries of a component that goes away. An image has at
 * most one entry, so two fades never compete for its colour. Separately, registerUiTypes ties
 * scene names to the components' members and setters.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "platform/view/world_sprite.h"

namespace hd {

// A fade already under way is dropped first, even when the new duration is zero; otherwise advance
// would later overwrite the colour set here. The new fade starts from the colour the image shows
// now, so interrupting one half-way causes no jump.
void UiSystem::crossFade(Image& image, const Color& target, float durationSeconds) {
  Ref<Image> ref = image.ref<Image>();
  std::erase_if(fades_, [&](const Fade& f) { return f.image == ref; });
  // Written as a negation so that NaN counts as no duration too.
  if (!(durationSeconds > 0.0f)) {
    image.color = target;
    return;
  }
  // The current frame is stored so that an advance later in this same frame leaves the fade alone;
  // its first step comes in a later frame.
  fades_.push_back({ref, image.color, target, durationSeconds, image.engine().time().frame, 0});
}

void UiSystem::advance() {
  // The predicate does the work as well as the test: it moves the fade on and returns true when
  // the entry is to be dropped.
  std::erase_if(fades_, [](Fade& f) {
    Image* image = f.image.get();
    if (!image) return true;
    const FrameTime& time = image->engine().time();
    // Returning false keeps the entry without adding time, so a fade pauses while its image is
    // inactive and goes on from the same colour afterwards.
    if (time.frame <= f.startFrame || !image->object().activeInHierarchy()) return false;
    // Time is summed in whole nanoseconds, so many small steps add no rounding error. With a
    // duration of 2 s and 500,000,000 ns elapsed, t is 0.25.
    f.elapsedNs += time.deltaNs;
    double t = nsToSeconds(f.elapsedNs) / f.durationSeconds;
    if (t >= 1.0) {
      // lerp at 1 can miss the target by a rounding step; the end colour is the target itself.
      image->color = f.target;
      return true;
    }
    image->color = lerp(f.start, f.target, static_cast<float>(t));
    return false;
  });
}

void UiSystem::componentDestroyed(Component& component) {
  if (fades_.empty()) return;
  // Ids are compared because the component arrives as its base type while a fade holds a
  // Ref<Image>.
  SlotId id = component.ref().id();
  std::erase_if(fades_, [id](const Fade& f) { return f.image.id() == id; });
}

void registerUiTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Rect>("Rect")
      .field("anchorMin", &Rect::anchorMin)
      .field("anchorMax", &Rect::anchorMax)
      .field("pivot", &Rect::pivot)
      .field("anchoredPosition", &Rect::anchoredPosition)
      .field("sizeDelta", &Rect::sizeDelta);
  r.addEnum<TextAlignment>("TextAlignment", {{"UpperLeft", TextAlignment::UpperLeft},
                                             {"UpperCenter", TextAlignment::UpperCenter},
                                             {"UpperRight", TextAlignment::UpperRight},
                                             {"MiddleLeft", TextAlignment::MiddleLeft},
                                             {"MiddleCenter", TextAlignment::MiddleCenter},
                                             {"MiddleRight", TextAlignment::MiddleRight},
                                             {"LowerLeft", TextAlignment::LowerLeft},
                                             {"LowerCenter", TextAlignment::LowerCenter},
                                             {"LowerRight", TextAlignment::LowerRight}});
  // The text goes through its accessors because the component stores UTF-16 and the registry
  // handles a UTF-8 string.
  r.add<Text>("Text")
      .property<std::string>("text", [](const Text& t) { return t.text(); },
                             [](Text& t, const std::string& v) { t.setText(v); })
      .field("fontSize", &Text::fontSize)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment);
  r.add<Image>("Image")
      .field("sprite", &Image::sprite, FieldRole::SpriteName)
      .field("overrideSprite", &Image::overrideSprite, FieldRole::SpriteName)
      .field("color", &Image::color);
  r.add<Button>("Button").field("interactable", &Button::interactable).field("onClick", &Button::onClick);
  // Bounds before the value: applied in registration order, a file's value is clamped to the file's
  // own range rather than to the default 0-1.
  r.add<Slider>("Slider")
      .property<float>("minValue", [](const Slider& s) { return s.minValue(); },
                       [](Slider& s, const float& v) { s.setMinValue(v); })
      .range(-1e9, 1e9)
      .property<float>("maxValue", [](const Slider& s) { return s.maxValue(); },
                       [](Slider& s, const float& v) { s.setMaxValue(v); })
      .range(-1e9, 1e9)
      .property<float>("value", [](const Slider& s) { return s.value(); },
                       [](Slider& s, const float& v) { s.setValue(v); })
      .field("interactable", &Slider::interactable);
  // Alpha is set through setAlpha, so a value from a scene is limited to 0-1 like one set from
  // code.
  r.add<CanvasGroup>("CanvasGroup")
      .property<float>("alpha", [](const CanvasGroup& g) { return g.alpha(); },
                       [](CanvasGroup& g, const float& v) { g.setAlpha(v); })
      .field("interactable", &CanvasGroup::interactable);
  r.add<WorldSprite>("WorldSprite")
      .field("sprite", &WorldSprite::sprite, FieldRole::SpriteName)
      .field("color", &WorldSprite::color)
      .field("text", &WorldSprite::text);
}

}  // namespace hd
