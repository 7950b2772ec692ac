/*
 * Keeps a slider's value within its bounds and queues user slides, which are checked for refusal
 * only when they run.
 */
#include "platform/ui_slider.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/engine.h"
#include "platform/ui_canvas_group.h"

namespace hd {

// max then min, not std::clamp: crossed bounds stay defined and a NaN ends at the lower bound.
void Slider::setValue(float value) { value_ = std::max(min_, std::min(value, max_)); }

// Narrowing the range changes the value for good: raising the minimum to 0.5 moves 0.2 to 0.5, and
// lowering it again does not bring 0.2 back.
void Slider::setMinValue(float min) {
  min_ = min;
  setValue(value_);
}

void Slider::setMaxValue(float max) {
  max_ = max;
  setValue(value_);
}

// The value is clamped to the bounds in force when the queued input runs.
void Slider::slideTo(float value) {
  Ref<Slider> self = ref<Slider>();
  engine().queueInput([self, value] {
    Slider* slider = self.get();
    if (slider && slideRefusal(*slider).empty()) slider->setValue(value);
  });
}

// Returns the first reason found, or an empty string.
std::string slideRefusal(const Slider& slider) {
  const SceneObject& o = slider.object();
  if (!o.activeInHierarchy()) return fmt::format("'{}' is inactive", o.path());
  if (o.beingDestroyed()) return fmt::format("'{}' is being destroyed", o.path());
  if (!slider.enabled()) return fmt::format("the Slider on '{}' is disabled", o.path());
  if (!slider.interactable) return fmt::format("the Slider on '{}' is not interactable", o.path());
  if (const SceneObject* p = blockingCanvasGroupOwner(o))
    return fmt::format("'{}' is under the non-interactable canvas group on '{}'", o.path(), p->path());
  return {};
}

}  // namespace hd
