// Placing a follow camera: behind a target (opposite the target's horizontal facing), above it, looking
// at a point over it, easing toward that place on game time, and pulled in front of any solid between
// that point and its place. Shared by the character and car cameras.
#pragma once

#include "platform/core/transform.h"

namespace hd {

class PhysicsSystem;

/// Where a follow camera sits relative to its target, and how fast it gets there.
struct FollowPlace {
  /// Horizontal distance behind the target, world units.
  float distance = 4.0f;
  /// Height of the camera above the target's origin, world units.
  float height = 2.0f;
  /// Height above the target's origin of the point the camera looks at, world units.
  float lookHeight = 1.5f;
  /// Rate at which the camera closes the gap to its place, per second: after t seconds a share
  /// exp(-smoothing·t) of the gap is left. 0 or less keeps it exactly in place.
  float smoothing = 6.0f;
};

/// Moves `camera` toward its place behind `target` over `seconds` of game time (all the way when
/// `snap`), then turns it to look at the target; with no time to move over it stays as it is. A target
/// facing straight up or down keeps the camera's present bearing from the target. With `physics`, a
/// solid collider between the look point and the place pulls the place in front of it, at once (a
/// wall never shows itself from behind); the camera eases out again once the view is clear.
void followBehind(Transform& camera, const Transform& target, const FollowPlace& place, float seconds, bool snap,
                  PhysicsSystem* physics = nullptr);

}  // namespace hd
