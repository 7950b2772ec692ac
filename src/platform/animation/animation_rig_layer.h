// An IK rig layer: how strongly its constraint pulls the pose. On a figure (animation_figure.h) a layer
// with an `arm` reaches that arm's hand for its `target` object, as far as its weight says.
#pragma once

#include <optional>

#include "platform/animation/rig_side.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {

class RigLayer : public Component {
 public:
  /// 0 (no effect) to 1 (full effect).
  float weight() const { return weight_; }
  /// Clamped to 0-1.
  void setWeight(float weight);

  /// The arm of the figure this layer moves (none: it moves nothing drawn).
  std::optional<RigSide> arm;
  /// Where that arm's hand reaches.
  ObjectRef target;

 private:
  float weight_ = 1.0f;
};

}  // namespace hd
