// The task trigger on a playable character: reacts to the tagged zones the character walks into
// (coins, task goals, items to pick up or put down, the ATM, zones that shorten the camera's view),
// so that a level's content drives the task sequence without code of its own.
#pragma once

#include "interactions/player_pick_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {
class Collider;
}

namespace game {

class CheckLevelTask : public hd::Component {
 public:
  /// Finds the carrying manager on its own object, if any.
  void onStart() override;
  /// Reacts to the zone: "Coin", "Task", then the first of "Collectable", "Drop", "CamFar", then the
  /// "Interactable" object named "ATM".
  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;
  /// Leaving a "CamFar" zone gives the third-person camera its long view again.
  void onTriggerLeave(const hd::Ref<hd::Collider>& other) override;

  /// The third-person camera's far clip distance inside a "CamFar" zone, in world units.
  static constexpr float kCamFarInside = 50.0f;
  /// The far clip distance after leaving a "CamFar" zone, whatever it was before.
  static constexpr float kCamFarOutside = 200.0f;

 private:
  /// The PlayerPickManager on the same object; empty on characters that carry nothing.
  hd::Ref<PlayerPickManager> PickUpManager;
};

}  // namespace game
