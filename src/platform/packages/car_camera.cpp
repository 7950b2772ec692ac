#include "platform/packages/car_camera.h"

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/follow_camera.h"
#include "platform/physics/physics_system.h"

namespace hd {

void CarCamera::setPlayerCar(Ref<CarController> car) {
  playerCar = car;
  placed_ = false;
}

void CarCamera::onActivate() { placed_ = false; }

void CarCamera::onFrame() {
  CarController* car = playerCar.get();
  if (!car) return;
  followBehind(object().transform(), car->object().transform(), {distance, height, lookHeight, smoothing},
               engine().time().deltaTime(), !placed_, physicsOf(engine()));
  placed_ = true;
}

}  // namespace hd
