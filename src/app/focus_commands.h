// The scenario commands that play the window's focus, as a recorded session writes them where the
// focus change paused the game: `focus lost` (in a level with nothing over it its pause screen opens;
// elsewhere the game would stand still until the focus returns) and `focus back`. They log the lines
// the window does (level_focus.h), as with pausing on focus loss on. The language is described in
// docs/scenario-scripts.md.
#pragma once

namespace hd {

class ScenarioRunner;

/// Gives `runner` its focus command.
void addFocusCommands(ScenarioRunner& runner);

}  // namespace hd
