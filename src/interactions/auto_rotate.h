// Turns a prop steadily about its own axes or the world's, by Axis × speed degrees per second of real
// time (it stands still while no physics steps run, at time scale 0).
#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace game {

/// The axes a prop turns about.
enum class RotationalSpace { Self = 0, World = 1 };

class AutoRotate : public hd::Component {
 public:
  RotationalSpace _RotSpace = RotationalSpace::Self;
  /// Euler angles, degrees, per second and per unit of speed.
  glm::vec3 Axis{0.0f};
  /// Multiplier of Axis.
  float speed = 5.0f;

  /// Turns by Axis × speed × the unscaled length of the step.
  void onPhysicsStep() override;
};

}  // namespace game
