#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_image.h"

namespace hd {

void UiSystem::crossFade(Image& image, const Color& target, float durationSeconds) {
  Ref<Image> ref = image.ref<Image>();
  std::erase_if(fades_, [&](const Fade& f) { return f.image == ref; });
  // Written as a negation so that NaN counts as no duration too.
  if (!(durationSeconds > 0.0f)) {
    image.color = target;
    return;
  }
  fades_.push_back({ref, image.color, target, durationSeconds, image.engine().time().frame, 0});
}

void UiSystem::advance() {
  std::erase_if(fades_, [](Fade& f) {
    Image* image = f.image.get();
    if (!image) return true;
    const FrameTime& time = image->engine().time();
    if (time.frame <= f.startFrame || !image->object().activeInHierarchy()) return false;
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
  SlotId id = component.ref().id();
  std::erase_if(fades_, [id](const Fade& f) { return f.image.id() == id; });
}

}  // namespace hd
