// The car physics package's camera rig: on the car camera's object, it follows its player car from
// behind and above, easing on game time.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {

class CarController;

class CarCamera : public Component {
 public:
  /// The car followed.
  Ref<CarController> playerCar;
  /// Horizontal distance behind the car, world units.
  float distance = 6.0f;
  /// Height above the car's origin, world units.
  float height = 2.5f;
  /// Height above the car's origin of the point looked at, world units.
  float lookHeight = 1.0f;
  /// How fast the camera closes on its place, per second (see FollowPlace); 0 keeps it in place.
  float smoothing = 4.0f;

  /// Follows `car` from now on; the next frame puts the camera straight in its place.
  void setPlayerCar(Ref<CarController> car);

  void onActivate() override;
  void onFrame() override;

 private:
  bool placed_ = false;  // false: the next frame snaps instead of easing
};

}  // namespace hd
