// A HUD marker: an object the HUD points the player at. It holds what a window draws for it; where it
// goes on screen and its distance come from the scene's HudNavigation service.
#pragma once

#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace hd {

class HudMarker : public Component {
 public:
  /// The sprite name of the marker's icon ("arrow", "house").
  std::string icon;
  /// Tint of the icon.
  Color color;
  /// Whether the distance from the player is written beside the icon.
  bool showDistance = true;
};

}  // namespace hd
