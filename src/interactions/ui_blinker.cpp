#include "interactions/ui_blinker.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace game {

namespace {
constexpr float kAlphaStep = 0.01f;
}  // namespace

void UIBlinker::onStart() { _imge = object().getComponent<hd::WorldSprite>(); }

void UIBlinker::onFrame() {
  // While game time stands still no step could land; starting one a frame would pile up steps that
  // all land at once when time runs again (a minute's pause: the sprite stuck on for a minute).
  if (engine().time().deltaNs > 0) {
    if (currentAlpha >= 1.0f) {
      fadeIn = false;
      startSequence(FadeOut(), "FadeOut");
    } else if (currentAlpha <= minAlpha) {
      fadeIn = true;
      startSequence(FadeIn(), "FadeIn");
    } else {
      startSequence(fadeIn ? FadeIn() : FadeOut(), fadeIn ? "FadeIn" : "FadeOut");
    }
  }
  hd::Color c = _imge->color;
  c.a = currentAlpha;
  _imge->color = c;
}

hd::Sequence UIBlinker::FadeIn() {
  co_await hd::waitSeconds(repeating_Delay);
  currentAlpha += kAlphaStep;
}

hd::Sequence UIBlinker::FadeOut() {
  co_await hd::waitSeconds(repeating_Delay);
  currentAlpha -= kAlphaStep;
}

}  // namespace game
