// A door leaf whose pivot is its hinge: it swings about the vertical one degree at a time, opening
// until its rotation passes `targetRotation` and closing until it passes its closed rotation. The
// doorway's trigger starts and owns the swings (DoorTrigger), so stopping the trigger stops them.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace game {

class Door : public hd::Component {
 public:
  /// The open orientation; only its y component is used, as the threshold that ends an opening.
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// The closed orientation: the door's world rotation before its first frame; its y component ends
  /// a closing.
  glm::quat ClosedRotation{1.0f, 0.0f, 0.0f, 0.0f};
  /// 1 opens towards increasing yaw, -1 towards decreasing yaw; any other value never moves.
  float direction = 0.0f;

  /// ClosedRotation becomes the door's world rotation.
  void onStart() override;

  /// Timed sequence that turns the door open (the caller starts and owns it).
  hd::Sequence Open();
  /// Timed sequence that turns the door shut.
  hd::Sequence Close();

  /// The yaw every step sets, degrees: 0 at the start, carried from one swing to the next.
  float yaw() const { return y; }

 private:
  /// Adds `degrees` to the yaw and sets the world rotation to the Euler angles (x, y, z).
  void step(float degrees);

  // The Euler angles each step applies, degrees; x and z stay 0.
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

}  // namespace game
