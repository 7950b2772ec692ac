// The heading a character's movement axes are taken in: the follow camera's heading as it stood when
// the axes were pushed, turned since only by the player's own camera turns. The camera swinging round
// on its own (behind a character walking across its view) therefore never bends the way a held key
// walks, while a player steering with the mouse steers the walk.
#pragma once

#include <glm/vec2.hpp>

namespace hd {

class MoveHeading {
 public:
  /// Axes turned this far (degrees) from those the heading was taken for take it anew: a key pressed
  /// or released while others are held, the stick swung to another way.
  static constexpr float kNewWayDegrees = 30.0f;

  /// The heading (degrees) for this step's `axes` (at rest: let go, and `cameraYaw` is returned): the
  /// camera's heading `cameraYaw` when the axes were pushed or took a new way, plus the player's turns
  /// since (`playerTurn` is the camera's running total of them).
  float headingFor(glm::vec2 axes, float cameraYaw, double playerTurn);

 private:
  bool held_ = false;
  glm::vec2 axes_{0.0f};
  float yaw_ = 0.0f;
  double turn_ = 0.0;
};

}  // namespace hd
