// A sprite drawn in the 3D world (not on the UI canvas), tinted with a colour, or a line of text there
// (a name on a sign): both as large as one world unit looks from the camera, times the object's scale.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace hd {

class WorldSprite : public Component {
 public:
  /// Sprite asset name.
  std::string sprite;
  Color color;
  /// Drawn centred on the object in `color`, one unit tall; over the sprite when both are set.
  std::string text;
};

}  // namespace hd
