/*
 * Fires one animator trigger by either of two exclusive paths, a timed sequence or a collider
 * contact.
 */
#include "interactions/trigger_animator.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace game {

void TriggerAnimator::onStart() {
  // The timed path reads the flags only here; clearing them during the wait does not stop the
  // firing.
  if (IsTriggerKeyBased && IstimeBasedtrigger) startSequence(PlayAnimator(), "PlayAnimator");
}

hd::Sequence TriggerAnimator::PlayAnimator() {
  co_await hd::waitSeconds(delayTrigger);
  _Animator->setTrigger(TriggerKey);
}

void TriggerAnimator::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  if (!other || other->object().tag() != "AnimatorTrigger") return;
  if (IsTriggerKeyBased && !IstimeBasedtrigger) _Animator->setTrigger(TriggerKey);
}

}  // namespace game
