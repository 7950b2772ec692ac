// Moving between a screen's buttons without a pointer: the movement axes (arrow keys, W A S D, a
// gamepad's d-pad or stick) move a focus from button to button in the direction pushed, and a virtual
// button ("A": E, Enter, the gamepad's A) clicks the focused one. The focus is shown by a highlight
// object (a Rect and an Image, such as a ring) that the navigator moves into the focused button and
// stretches over it. Only buttons a click would reach are focused: active, interactable, not under a
// non-interactable canvas group and with no visible image drawn over their middle (a panel shown over
// them), so an open panel keeps the focus among its own buttons. A direction already held when the
// navigator is switched on (a key still down from walking up to the screen) counts only once let go;
// and while the focus shows, a button's shortcut (ButtonShortcut) pressed moves the focus onto the
// button it clicks, so the highlight never rests on a key other than the one the keyboard pressed.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/ui/ui_button.h"

namespace hd {

class VirtualInput;

class FocusNavigator : public Component {
 public:
  /// Shown inside the focused button and hidden while nothing is focused; needs a Rect.
  ObjectRef highlight;
  /// How far the highlight reaches past the focused button's edges, in UI units.
  float margin = 8.0f;
  /// The virtual button that clicks the focused button.
  std::string pressButton = "A";
  /// A direction held this long (seconds, unscaled) moves on again every `repeatSeconds`.
  float repeatDelay = 0.45f;
  float repeatSeconds = 0.15f;

  void onStart() override;
  /// Takes the direction held now as already seen, so that it moves nothing until it changes.
  void onActivate() override;
  /// Moves the focus for a new push of the axes (and again while held), keeps it on a button that can be reached (or moves
  /// it to the nearest one that can), places the highlight, and clicks on a press.
  void onFrame() override;
  void onDeactivate() override;

  /// The focused button; empty until the axes are first pushed (or the press button first pressed),
  /// which focuses the first reachable button in drawing order. The highlight is a child of the
  /// focused button, so destroying that button takes the highlight with it.
  Ref<Button> focused() const { return focused_; }
  /// Focuses `button` (tests, a screen that wants its first button focused).
  void focus(Ref<Button> button);

 private:
  void placeHighlight();

  VirtualInput* input_ = nullptr;
  Ref<Button> focused_;
  int heldX_ = 0, heldY_ = 0;  // the direction held in the last frame, -1, 0 or 1 per axis
  float heldFor_ = 0.0f;       // seconds it has been held
  float nextRepeat_ = 0.0f;
  bool heldBeforeOpen_ = false;  // the direction held was already held when switched on
};

/// The buttons a FocusNavigator can focus in `engine`, and the one it moves to from `from` (a point on
/// the reference screen) in the direction (dx, dy) (each -1, 0 or 1; y up): the nearest whose middle
/// lies that way, nearness counting the distance across the direction twice. Empty when none does.
Ref<Button> focusTargetFrom(const Engine& engine, float fromX, float fromY, int dx, int dy, const Button* except);
/// The focusable button whose middle is nearest the point; empty when there is none.
Ref<Button> nearestFocusTarget(const Engine& engine, float x, float y);

}  // namespace hd
