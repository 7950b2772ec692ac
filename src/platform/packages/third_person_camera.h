// The third-person character package's camera rig: on the camera's object, it orbits a point over a
// character (the player turns it with the look input: mouse, right stick), follows the character
// smoothly, swings back behind it while the player leaves it alone (never while the character walks
// toward it), and comes in front of walls (orbit_rig.h). The character controller takes its movement
// axes from the rig's heading.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/packages/orbit_rig.h"

namespace hd {

class ThirdPersonCamera : public Component {
 public:
  /// The character followed.
  ObjectRef target;
  /// Horizontal distance behind the character at rest, world units.
  float distance = 4.0f;
  /// Height above the character's origin at rest, world units.
  float height = 2.0f;
  /// Height above the character's origin of the point looked at, world units.
  float lookHeight = 1.5f;
  /// How fast the look point closes on the character, per second (see FollowPlace); 0 keeps it on it.
  float smoothing = 6.0f;

  /// Follows `character` from now on; the next frame puts the camera straight in its place.
  void setTarget(ObjectRef character);
  /// The rig: its heading, reach and the player's turns.
  const OrbitRig& rig() const { return rig_; }

  void onActivate() override;
  void onFrame() override;

 private:
  OrbitRig rig_;
};

}  // namespace hd
