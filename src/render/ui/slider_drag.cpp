#include "render/ui/slider_drag.h"

namespace hd {

void SliderDrag::update(const UiFrame& shown, glm::vec2 pointer, bool down) {
  const bool pressed = down && !wasDown_;
  wasDown_ = down;
  if (!down) {
    held_ = {};
    return;
  }
  if (pressed) held_ = sliderAt(shown, pointer.x, pointer.y);
  else if (pointer.x == lastX_) return;
  if (!held_) return;
  // The rect it is drawn in now: the window may have changed size during the drag.
  for (const UiSliderTarget& target : shown.sliders) {
    if (!(target.slider == held_)) continue;
    lastX_ = pointer.x;
    if (Slider* slider = held_.get()) slider->slideTo(sliderValueAt(*slider, target.rect, pointer.x));
    return;
  }
  held_ = {};
}

}  // namespace hd
