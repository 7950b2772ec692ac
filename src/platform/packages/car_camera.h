// The car physics package's camera rig: on the car camera's object, it orbits a point over its player
// car (the player turns it with the look input), follows the car smoothly, swings back behind it soon
// after the player lets go, and comes in front of walls (orbit_rig.h).
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/packages/orbit_rig.h"

namespace hd {

class CarController;

class CarCamera : public Component {
 public:
  /// The car followed.
  Ref<CarController> playerCar;
  /// Horizontal distance behind the car at rest, world units.
  float distance = 6.0f;
  /// Height above the car's origin at rest, world units.
  float height = 2.5f;
  /// Height above the car's origin of the point looked at, world units.
  float lookHeight = 1.0f;
  /// How fast the look point closes on the car, per second (see FollowPlace); 0 keeps it on it.
  float smoothing = 4.0f;

  /// Follows `car` from now on; the next frame puts the camera straight in its place.
  void setPlayerCar(Ref<CarController> car);
  const OrbitRig& rig() const { return rig_; }

  void onActivate() override;
  void onFrame() override;

 private:
  OrbitRig rig_;
};

}  // namespace hd
