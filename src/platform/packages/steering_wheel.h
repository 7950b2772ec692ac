// The car physics package's steering wheel: on an object under a car (the wheel before the driver's
// seat, its local +z along its column, pointing away from the driver), it turns the wheel about its
// column as the car's front wheels steer, `ratio` times as far, so whatever hangs from it (the holds
// a seated driver's hands reach for) turns with it.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <optional>

#include "platform/core/component.h"

namespace hd {

class SteeringWheel : public Component {
 public:
  /// Degrees the wheel turns per degree the front wheels steer.
  float ratio = 2.0f;

  /// Turns the wheel for the steering of the CarController on the nearest object above it (none:
  /// the wheel stays as the scene set it).
  void onFrame() override;

 private:
  std::optional<glm::quat> rest_;  // its rotation as the scene set it, straight ahead
};

/// The turn of a steering wheel about its column for `steerDegrees` (positive to the right) at
/// `ratio`: turning right takes the wheel's top (+y) to the right (+x), clockwise as the driver sees it.
glm::quat steeringWheelTurn(float steerDegrees, float ratio);

}  // namespace hd
