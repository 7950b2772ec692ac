// A watcher's sight: five times a second it looks for targets within its view radius and inside its
// cone of sight, with nothing on the obstacle layers in between, and tells its TeacherController
// whether the player is seen.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/view/debug_drawn.h"

namespace game {

class TeacherController;

class AgentSight : public hd::Component, public hd::DebugDrawn {
 public:
  /// How far it sees, world units.
  float viewRadius = 0.0f;
  /// The full opening angle of the cone of sight, degrees.
  float viewAngle = 0.0f;
  /// Layers whose colliders count as things to see (bit n for layer n; -1 for all).
  int targetMask = 0;
  /// Layers whose colliders block the line of sight.
  int obstacleMask = 0;
  /// The targets the last scan found visible (their objects, with their transforms).
  std::vector<hd::ObjectRef> visibleTargets;

  /// Seconds between two scans.
  static constexpr float kScanDelay = 0.2f;

  /// Takes the watcher on its object and starts the scans.
  void onStart() override;
  /// One scan: fills visibleTargets and raises or lowers the watcher's isPlayer.
  void FindVisibleTargets();
  /// Repeats for ever: waits `delay` seconds of game time, then scans.
  hd::Sequence FindTargetsWithDelay(float delay);
  /// The horizontal unit vector at `angleInDegrees` about the vertical axis (0 is +z, 90 is +x), taken
  /// from the watcher's own heading unless `angleIsGlobal`.
  glm::vec3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

  /// The cone of sight at knee height: its two edges and its arc, red while the player is seen.
  void drawDebug(std::vector<hd::DebugLine>& out) const override;

 private:
  hd::Ref<TeacherController> agent;
};

}  // namespace game
