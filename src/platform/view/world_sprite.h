// A sprite drawn in the 3D world (not on the UI canvas), tinted with a colour, facing the camera; or a
// line of text there (a name on a sign), painted in the object's x-y plane and read from its -z side.
// Both one world unit across, times the object's scale.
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
  /// Drawn centred on the object in `color`, one unit tall; over the sprite when both are set (the
  /// sprite then lies in the text's plane too).
  std::string text;
};

}  // namespace hd
