// Switches one music-carrying scene object on or off once, before the scene's first frame, from the
// preference "SoundValue" (1: off; anything else, or absent: on and playing).
#pragma once

#include "platform/core/component.h"

namespace game {

class SoundManager : public hd::Component {
 public:
  /// The object whose AudioSource plays the music this behaviour switches.
  hd::ObjectRef GPMusic;

  /// Runs CheckMusic.
  void onStart() override;

  /// "SoundValue" 1: deactivates GPMusic and stops its source; otherwise activates it and starts the
  /// source from its beginning.
  void CheckMusic();
};

}  // namespace game
