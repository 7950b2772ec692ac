// A companion on foot (a task's follow character): walks after the player's character over the
// navigation mesh and stands still within a few metres of them, writing its pace to the animation
// parameter "Speed" (0 standing, 0.5 walking). Needs a NavAgent on its object; the character it
// follows is the first active CharacterController of the scene unless `target` names one.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hd {
class Animator;
class NavAgent;
}  // namespace hd

namespace game {

class FollowCharacter : public hd::Component {
 public:
  /// The character followed; left unset, the first active CharacterController's object, searched
  /// again whenever the one followed is switched off (the player changes or gets into a car).
  hd::ObjectRef target;
  /// It stands still once it is this close to the character, metres (the agent's stopping distance).
  float keepDistance = 1.6f;
  /// The character has to move this far from where it was last headed for before the way is asked
  /// again, metres, so that a path is not searched every frame.
  float repathDistance = 0.5f;

  void onStart() override;
  /// Switched on again (placed at a follow point, out of the car): it starts from where it stands.
  void onActivate() override;
  void onFrame() override;

 private:
  /// The object followed this frame: `target`, or the active character.
  hd::ObjectRef followed();

  hd::Ref<hd::NavAgent> agent_;
  hd::Ref<hd::Animator> animator_;
  hd::ObjectRef found_;            // the character found when `target` is unset
  glm::vec3 headedFor_{0.0f};      // where the agent was last sent
  bool sent_ = false;              // whether it was sent at all since it was switched on
};

}  // namespace game
