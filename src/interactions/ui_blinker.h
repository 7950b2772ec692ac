// Pulses the transparency of the sprite on its own object between minAlpha and 1: every frame starts
// one step of 0.01, which lands repeating_Delay seconds of game time later.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/view/world_sprite.h"

namespace game {

class UIBlinker : public hd::Component {
 public:
  /// The pulse's lower bound; the upper bound is 1.
  float minAlpha = 0.4f;
  /// Seconds of game time before each step lands.
  float repeating_Delay = 0.17f;
  /// The alpha the sprite is drawn with, set every frame.
  float currentAlpha = 0.0f;
  /// The current direction: true while rising.
  bool fadeIn = false;

  /// Finds the sprite on its object.
  void onStart() override;
  /// Chooses the direction, starts one step, applies the alpha.
  void onFrame() override;

 private:
  hd::Sequence FadeIn();
  hd::Sequence FadeOut();

  hd::Ref<hd::WorldSprite> _imge;
};

}  // namespace game
