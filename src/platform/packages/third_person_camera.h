// The third-person character package's camera rig: on the camera's object, it orbits a point over a
// character (the player turns it with the look input: mouse, right stick), follows the character
// smoothly, swings back behind it while the player leaves it alone (never while the character walks
// toward it), and comes in front of walls (orbit_rig.h). The character controller takes its movement
// axes from the rig's heading. While the camera is inside or next to the head of the character's Figure
// (pulled in by a wall), it sets the figure's hideHead, so the view never fills with the inside of a
// head; the rest of the figure is the drawing's business.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/packages/orbit_rig.h"

namespace hd {

/// Metres beyond its near clip plane from a followed figure's head (the ball round it and what it
/// wears) within which the camera hides that head.
inline constexpr float kHeadClearance = 0.15f;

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
  /// Shows the head it hid again.
  void onDeactivate() override;
  void onFrame() override;

 private:
  /// Hides the heads of the Figures on `character` that the camera at `camera` is within reach of
  /// (kHeadClearance beyond its near clip from their head balls), shows the others'.
  void hideHeadsNear(SceneObject& character, glm::vec3 camera);
  /// Shows the heads it hid (on `hidingOn_`'s Figures) and forgets that character.
  void showHeads();

  OrbitRig rig_;
  ObjectRef hidingOn_;  // the character whose Figures' hideHead this camera sets
};

}  // namespace hd
