// Puts every static field of the game's classes back to its launch value; called before each launch
// so that several launches in one process start alike.
#pragma once

namespace game {

void resetGameStatics();

}  // namespace game
