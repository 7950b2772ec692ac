// Fires a named trigger on an animation controller: once, a fixed time after the start, or at every
// contact with a collider tagged "AnimatorTrigger".
#pragma once

#include <string>

#include "platform/animation/animation_animator.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace game {

class TriggerAnimator : public hd::Component {
 public:
  /// The controller that receives the trigger.
  hd::Ref<hd::Animator> _Animator;
  /// The trigger parameter fired.
  std::string TriggerKey;
  /// Switches the behaviour on; when false it never fires.
  bool IsTriggerKeyBased = false;
  /// True: fire once, delayTrigger seconds after the start; false: fire on contact.
  bool IstimeBasedtrigger = false;
  /// Seconds of game time before the timed firing.
  float delayTrigger = 3.0f;

  /// Starts the timed firing when both flags are set.
  void onStart() override;
  /// Fires on contact with an "AnimatorTrigger" collider when contact-based.
  void onTriggerEnter(const hd::Ref<hd::Collider>& other) override;

  /// Timed sequence: waits delayTrigger seconds, then fires TriggerKey.
  hd::Sequence PlayAnimator();
};

}  // namespace game
