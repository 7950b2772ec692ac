// A UI slider: a value held within a range (a loading bar runs 0 to 1).
#pragma once

#include "platform/component.h"

namespace hd {

class Slider : public Component {
 public:
  float value() const { return value_; }
  /// Clamped to [minValue, maxValue].
  void setValue(float value);
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  /// Changing a bound clamps the value again; when the bounds cross, the lower one wins.
  void setMinValue(float min);
  void setMaxValue(float max);

 private:
  float min_ = 0.0f;
  float max_ = 1.0f;
  float value_ = 0.0f;
};

}  // namespace hd
