/*
 * Steers a NavAgent after a character, asking for a new path only when the character has moved far
 * enough or the follower was just switched on. onStart looks up the agent; without one, onFrame
 * does nothing.
 */
#include "actors/follow_character.h"

#include "platform/animation/animation_animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/packages/character_controller.h"

namespace game {

void FollowCharacter::onStart() {
  agent_ = object().getComponent<hd::NavAgent>();
  animator_ = object().getComponent<hd::Animator>();
  if (!agent_) engine().log().error("FollowCharacter on '" + object().path() + "': no NavAgent on its object");
}

void FollowCharacter::onActivate() { sent_ = false; }

hd::ObjectRef FollowCharacter::followed() {
  // A set target that is switched off gives nothing to follow; the search below does not step in
  // for it.
  if (target) return target->activeInHierarchy() ? target : hd::ObjectRef{};
  if (!found_ || !found_->activeInHierarchy()) {
    hd::Ref<hd::CharacterController> character = engine().findComponent<hd::CharacterController>();
    found_ = character ? character->objectRef() : hd::ObjectRef{};
  }
  return found_;
}

void FollowCharacter::onFrame() {
  if (!agent_) return;
  agent_->stoppingDistance = keepDistance;
  const hd::ObjectRef who = followed();
  const glm::vec3 here = object().transform().position();
  if (who) {
    const glm::vec3 there = who->transform().position();
    // Placed anew (a task's follow point, the car's get-out point): a trip from before is dropped.
    if (!sent_ || glm::distance(there, headedFor_) > repathDistance) {
      // With keepDistance 1.6 and the character 1.0 away, the agent is sent to its own position,
      // which replaces any older trip.
      agent_->setDestination(glm::distance(there, here) > keepDistance ? there : here);
      headedFor_ = there;
      sent_ = true;
    }
  }
  if (animator_) animator_->setFloat("Speed", glm::length(agent_->velocity()) > 0.2f ? 0.5f : 0.0f);
}

}  // namespace game
