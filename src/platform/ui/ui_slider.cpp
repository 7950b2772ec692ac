#include "platform/ui/ui_slider.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/ui_pointer_refusal.h"

namespace hd {

// max then min, not std::clamp: crossed bounds stay defined and a NaN ends at the lower bound.
void Slider::setValue(float value) { value_ = std::max(min_, std::min(value, max_)); }

void Slider::setMinValue(float min) {
  min_ = min;
  setValue(value_);
}

void Slider::setMaxValue(float max) {
  max_ = max;
  setValue(value_);
}

void Slider::slideTo(float value) {
  Ref<Slider> self = ref<Slider>();
  engine().queueInput([self, value] {
    Slider* slider = self.get();
    if (slider && slideRefusal(*slider).empty()) slider->setValue(value);
  });
}

std::string slideRefusal(const Slider& slider) { return pointerRefusal(slider, "Slider", slider.interactable); }

}  // namespace hd
