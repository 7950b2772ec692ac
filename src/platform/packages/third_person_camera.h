// The third-person character package's camera rig: on the camera's object, it follows a character from
// behind and above, easing on game time, and gives the character controller the heading its movement
// axes are taken in.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {

class ThirdPersonCamera : public Component {
 public:
  /// The character followed.
  ObjectRef target;
  /// Horizontal distance behind the character, world units.
  float distance = 4.0f;
  /// Height above the character's origin, world units.
  float height = 2.0f;
  /// Height above the character's origin of the point looked at, world units.
  float lookHeight = 1.5f;
  /// How fast the camera closes on its place, per second (see FollowPlace); 0 keeps it in place.
  float smoothing = 6.0f;

  /// Follows `character` from now on; the next frame puts the camera straight in its place.
  void setTarget(ObjectRef character);

  void onActivate() override;
  void onFrame() override;

 private:
  bool placed_ = false;  // false: the next frame snaps instead of easing
};

}  // namespace hd
