// An IK rig layer: how strongly its constraints (an arm reaching for a held item) pull the pose.
#pragma once

#include "platform/core/component.h"

namespace hd {

class RigLayer : public Component {
 public:
  /// 0 (no effect) to 1 (full effect).
  float weight() const { return weight_; }
  /// Clamped to 0-1.
  void setWeight(float weight);

 private:
  float weight_ = 1.0f;
};

}  // namespace hd
