// A sprite drawn in the 3D world (not on the UI canvas), tinted with a colour.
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
};

}  // namespace hd
