/*
 * Keeps a rig layer's weight within 0 to 1: 1.5 is stored as 1.
 */
#include "platform/animation/animation_rig_layer.h"

#include <algorithm>

namespace hd {

void RigLayer::setWeight(float weight) { weight_ = std::clamp(weight, 0.0f, 1.0f); }

}  // namespace hd
