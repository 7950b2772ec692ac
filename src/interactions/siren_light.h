// Flashes two lights in turn like a siren: a repeating call every `speed` seconds of game time switches
// one on and the other off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {

class Siren_Light : public hd::Component {
 public:
  /// Seconds of game time between two switches; above 0.
  float speed = 0.0f;
  /// Lit while IsRed is true.
  hd::ObjectRef Light1;
  /// Lit while IsRed is false.
  hd::ObjectRef Light2;

  /// Sets up LightOn: first at once (the next frame), then every `speed` seconds.
  void onStart() override;
  /// Flips which light is on.
  void LightOn();

 private:
  bool IsRed = false;
};

}  // namespace game
