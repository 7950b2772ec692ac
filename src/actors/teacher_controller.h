// A watcher (the teacher): walks its route of waypoints on the navigation mesh, runs after the player
// once its sight sensor (AgentSight) has seen them, turns angry, and raises its capture event when the
// player touches its trigger volume. Needs a NavAgent, an Animator and a trigger collider on its
// object, and a waypoint (NextDestination) on the first object tagged "Path".
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hd {
class Animator;
class Collider;
class NavAgent;
}  // namespace hd

namespace game {

class TeacherController : public hd::Component {
 public:
  /// The tag of the object it chases and catches ("Player").
  std::string target_Tags;
  /// It treats the player as seen; written by the sight sensor.
  bool isPlayer = false;
  /// The angry reaction has started; never cleared.
  bool isPlayerCaught = false;
  /// Navigation speed while not chasing, units per second.
  float walkSpeed = 2.5f;
  /// Navigation speed while chasing, units per second.
  float runSpeed = 3.5f;
  /// How close it comes to the player before it stands still; also the agent's stopping distance.
  float stoppingDistance = 0.8f;
  /// The chased object, found by target_Tags (searched again every frame while absent).
  hd::ObjectRef Player;
  /// The first waypoint, found by the tag "Path".
  hd::ObjectRef P1;
  /// The agent on its own object.
  hd::Ref<hd::NavAgent> navAgent;
  /// Raised when the player touches the watcher; a level binds it to GameManager/LevelFailed.
  hd::Event DoActionOnTargetTigger;

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  /// A waypoint sends it on; the player touching it is the capture.
  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;

  /// The angry reaction: sets isPlayerCaught and "Angry", then waits half a second.
  hd::Sequence Over();

 private:
  /// One frame of the chase: runs to the player, or stands angry beside them.
  void chase();

  hd::Ref<hd::Animator> AnimPlayer;
};

}  // namespace game
