#include "platform/packages/steering_wheel.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/packages/car_controller.h"

namespace hd {

glm::quat steeringWheelTurn(float steerDegrees, float ratio) {
  const float degrees = std::isfinite(steerDegrees) && std::isfinite(ratio) ? steerDegrees * ratio : 0.0f;
  // About +z a positive angle takes +x towards +y; the top goes right for a negative one.
  return glm::angleAxis(glm::radians(-degrees), glm::vec3(0, 0, 1));
}

void SteeringWheel::onFrame() {
  for (const SceneObject* o = object().parent(); o; o = o->parent()) {
    const Ref<CarController> car = o->getComponent<CarController>();
    if (!car) continue;
    Transform& t = object().transform();
    if (!rest_) rest_ = t.localRotation();
    t.setLocalRotation(*rest_ * steeringWheelTurn(car->steerAngle(), ratio));
    return;
  }
}

}  // namespace hd
