/*
 * Picks the object a camera follows by trying third-person rigs before car rigs; an enabled rig
 * with an empty reference does not end the search, and a car is returned as its controller's
 * object.
 */
#include "platform/packages/followed_target.h"

#include "platform/core/scene_object.h"
#include "platform/packages/car_camera.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/third_person_camera.h"

namespace hd {

SceneObject* followedTarget(const SceneObject& cameraObject) {
  for (const Ref<ThirdPersonCamera>& rig : cameraObject.getComponents<ThirdPersonCamera>())
    if (rig->enabled())
      if (SceneObject* t = rig->target.get()) return t;
  for (const Ref<CarCamera>& rig : cameraObject.getComponents<CarCamera>())
    if (rig->enabled())
      if (CarController* car = rig->playerCar.get()) return &car->object();
  return nullptr;
}

}  // namespace hd
