// A UI slider: a value held within a range (a loading bar runs 0 to 1), which the pointer can drag
// when it is interactable. A drag, like a button's click, is queued and delivered at step 4.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace hd {

class Slider : public Component {
 public:
  /// A slider that is not interactable ignores the pointer (a loading bar is set by the game only).
  bool interactable = true;

  float value() const { return value_; }
  /// Clamped to [minValue, maxValue].
  void setValue(float value);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  /// Changing a bound clamps the value again; when the bounds cross, the lower one wins.
  void setMinValue(float min);
  void setMaxValue(float max);

  /// Queues a value from the pointer; at step 4 it is set (clamped) unless slideRefusal() then gives
  /// a reason.
  void slideTo(float value);

 private:
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
};

/// Why the pointer cannot move `slider` now (inactive, disabled, being destroyed, not interactable, or
/// under a non-interactable canvas group); empty when it can.
std::string slideRefusal(const Slider& slider);

}  // namespace hd
