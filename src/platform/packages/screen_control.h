// An on-screen control that the keyboard and the gamepad stand in for: the stick for the movement
// axes, the driving controls for the car's axes, an action button for a virtual button ("A"). While
// a finger could not reach it (a visible image drawn over its middle, such as a panel opened over the
// HUD, or a non-interactable canvas group above it), the input it stands for does not reach the
// character or the car either: VirtualInput's playerMovement, playerDrive and playerButtonDown read
// nothing. Menu navigation (FocusNavigator, ButtonShortcut) reads the plain input and is not held back.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace hd {

class ScreenControl : public Component {
 public:
  /// What the control stands for: "Movement", "Drive", or the name of a virtual button ("A").
  std::string input;
  /// What the control does, for a HUD that shows the key to press instead of the control ("Get in"
  /// beside "E"); empty: nothing is shown in its place.
  std::string prompt;

  void onActivate() override;
  void onDeactivate() override;
  void onDestroy() override;

  /// Why a finger could not use the control now: the object drawn over its middle, or the canvas
  /// group that blocks it; empty when it can.
  std::string refusal() const;
};

/// The "input" names a ScreenControl stands for besides virtual buttons.
inline constexpr const char* kMovementControl = "Movement";
inline constexpr const char* kDriveControl = "Drive";

}  // namespace hd
