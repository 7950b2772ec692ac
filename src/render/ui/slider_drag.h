// Dragging sliders with the pointer: a press on a slider takes hold of it, moving sets its value from
// where the pointer is along its width, letting go ends it. Values go through the engine's input queue
// (Slider::slideTo), so they land at step 4 of the frame that follows, as clicks do.
#pragma once

#include <glm/vec2.hpp>

#include "platform/core/ref.h"
#include "platform/ui/ui_slider.h"
#include "render/ui/ui_layout.h"

namespace hd {

class SliderDrag {
 public:
  /// Once a frame, with the UI of the image on the screen and the pointer (pixels from the bottom left)
  /// and whether its left button is down. A press takes hold of sliderAt the pointer and sets its value;
  /// while held, a move sets it again (beyond the slider's ends it stays at them); release lets go, as
  /// does the slider leaving the screen.
  void update(const UiFrame& shown, glm::vec2 pointer, bool down);
  /// The slider held now; empty when none.
  const Ref<Slider>& held() const { return held_; }

 private:
  Ref<Slider> held_;
  float lastX_ = 0.0f;
  bool wasDown_ = false;
};

}  // namespace hd
