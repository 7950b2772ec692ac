// The scenario commands that play the player's hands: `button NAME`, `move H V S` and
// `drive THROTTLE STEER S` drive the virtual input package; `input N H V THROTTLE STEER YAWRATE
// PITCHRATE YAW PITCH [BUTTON...]` stands for the player's hardware frame by frame (what a recorded
// session writes: the sticks and the camera's stick rates held, the mouse's camera turn and the
// presses at the next sample only); `teleport PATH` moves the object the HUD
// navigation package marks as the player's (its first enabled HudPlayerController). The language is
// described in docs/scenario-scripts.md.
#pragma once

namespace hd {

class ScenarioRunner;

/// Gives `runner` its button, move, drive, input and teleport commands.
void addInputCommands(ScenarioRunner& runner);

}  // namespace hd
