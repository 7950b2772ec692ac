/*
 * Latches the camera's yaw and the player's turn total when the axes are pushed, then adds only
 * the turn made since.
 */
#include "platform/packages/move_heading.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/packages/orbit_rig.h"

namespace hd {

float MoveHeading::headingFor(glm::vec2 axes, float cameraYaw, double playerTurn) {
  const float length = glm::length(axes);
  if (!(length > 0.0f)) {
    held_ = false;
    return cameraYaw;
  }
  // From straight ahead to a diagonal is 45 degrees: the dot product 0.71 is below cos 30 (0.87),
  // so the heading is taken anew.
  const bool newWay =
      !held_ || glm::dot(axes / length, axes_) < std::cos(glm::radians(kNewWayDegrees));
  if (newWay) {
    held_ = true;
    axes_ = axes / length;
    yaw_ = cameraYaw;
    turn_ = playerTurn;
  }
  return wrapDegrees(yaw_ + static_cast<float>(playerTurn - turn_));
}

}  // namespace hd
