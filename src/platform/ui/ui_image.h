// A UI image: a sprite (or an override sprite that takes its place) tinted with a colour, which a
// cross-fade can move over time.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace hd {

class Image : public Component {
 public:
  /// Sprite asset name; empty draws a plain rectangle of `color`.
  std::string sprite;
  /// When set, drawn instead of `sprite`.
  std::string overrideSprite;
  /// The colour the image is drawn with; a running cross-fade writes it at step 8.
  Color color;

  /// The sprite that is drawn: the override when set, else the sprite.
  const std::string& drawnSprite() const { return overrideSprite.empty() ? sprite : overrideSprite; }
  /// Moves `color` from its value now to `target` over `durationSeconds` of game time, starting at
  /// step 8 of the next frame; replaces a fade already running on this image. A duration <= 0 sets
  /// the target at once. The fade stands still while the object is inactive or time is frozen.
  void crossFadeColor(const Color& target, float durationSeconds);
};

}  // namespace hd
