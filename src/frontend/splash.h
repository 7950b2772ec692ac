// The behaviour of the game's first scene: shows the splash for five seconds of game time, then loads
// the main menu in its place.
#pragma once

#include "platform/core/component.h"

namespace game {

class Splash : public hd::Component {
 public:
  /// How long the splash is shown, in seconds of game time.
  static constexpr double kShownSeconds = 5.0;

  /// Starts LoadScene.
  void onStart() override;

 private:
  /// Waits kShownSeconds, then loads "Mainmenu" immediately. Deactivating the splash's object before
  /// then ends it, and nothing is loaded.
  hd::Sequence LoadScene();
};

}  // namespace game
