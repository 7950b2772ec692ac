/*
 * Leaves the wait to a sequence, so frames keep running until the scene changes.
 */
#include "frontend/splash.h"

#include "platform/core/engine.h"

namespace game {

void Splash::onStart() { startSequence(LoadScene(), "LoadScene"); }

hd::Sequence Splash::LoadScene() {
  co_await hd::waitSeconds(kShownSeconds);
  engine().scenes().loadScene("Mainmenu");
}

}  // namespace game
