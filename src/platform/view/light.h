// A light: directional (like the sun, position ignored) or point (radiating from the object).
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace hd {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color;
  /// Brightness multiplier; 1 is the colour at full strength.
  float intensity = 1.0f;
  /// Distance a point light reaches, in world units; directional lights ignore it.
  float range = 10.0f;
};

}  // namespace hd
