#include "platform/ui_slider.h"

#include <algorithm>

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

}  // namespace hd
