/*
 * One flag records that focus loss stopped the game, so a repeated loss or an unmatched gain
 * answers Nothing.
 */
#include "render/settings/focus_pause.h"

namespace hd {

FocusPause::Act FocusPause::focusLost(bool enabled, bool levelPlaying) {
  if (!enabled || standingStill_) return Act::Nothing;
  if (levelPlaying) return Act::PauseLevel;
  standingStill_ = true;
  return Act::StandStill;
}

FocusPause::Act FocusPause::focusGained() {
  if (!standingStill_) return Act::Nothing;
  standingStill_ = false;
  return Act::Resume;
}

}  // namespace hd
