// What the window does when it loses and regains the focus, with "pause when the window loses the
// focus" on: during a level the game's own pause screen opens (as Back does there), and the player
// resumes from it; anywhere else (menus, a level's end screens, a pause already open) the game stands
// still (no frames run, the sound is held) until the focus returns. Focus back resumes only what focus
// loss stopped: a pause screen the player sees stays up. Kept free of SDL and of the game: the window
// loop asks it and carries out what it answers.
#pragma once

namespace hd {

class FocusPause {
 public:
  enum class Act {
    Nothing,
    /// Open the level's pause screen.
    PauseLevel,
    /// Stop running frames and hold the sound.
    StandStill,
    /// Run frames and play the sound again.
    Resume,
  };

  /// The window lost the focus. `enabled`: the player's setting; `levelPlaying`: a level runs with
  /// its pause screen closed.
  Act focusLost(bool enabled, bool levelPlaying);
  Act focusGained();
  /// True between a StandStill and its Resume.
  bool standingStill() const { return standingStill_; }

 private:
  bool standingStill_ = false;
};

}  // namespace hd
