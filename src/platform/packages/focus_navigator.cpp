/*
 * Keeps one button focused and moves that focus by the input axes. onFrame() works in a fixed
 * order: it first replaces a focus that can no longer be reached, then applies a push or a repeat,
 * then a shortcut, and clicks last, so a press acts on the button focused by the earlier steps.
 * The candidates are gathered afresh from the scene for each of these steps rather than cached, so
 * a panel opening or closing takes effect without any notice to the navigator.
 */
#include "platform/packages/focus_navigator.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/packages/button_shortcut.h"
#include "platform/packages/virtual_input.h"
#include "platform/ui/ui_pointer_refusal.h"
#include "platform/ui/ui_rect.h"

namespace hd {
namespace {

constexpr float kPushed = 0.5f;  // an axis pushed at least this far counts as a direction

struct Target {
  Ref<Button> button;
  float x = 0.0f, y = 0.0f;  // its middle on the reference screen
};

bool middleOf(const SceneObject& object, float& x, float& y) {
  Ref<Rect> rect = object.getComponent<Rect>();
  if (!rect) return false;
  const PixelRect r = screenRect(*rect, kUiReferenceScreen);
  x = r.x + r.width / 2;
  y = r.y + r.height / 2;
  return true;
}

std::vector<Target> targets(const Engine& engine) {
  std::vector<Target> out;
  for (SceneObject* o : engine.order()) {
    if (!o->activeInHierarchy()) continue;
    Ref<Button> button = o->getComponent<Button>();
    Target t;
    if (!button || !clickRefusal(*button).empty() || !middleOf(*o, t.x, t.y)) continue;
    // Needs the middle that middleOf() has just written into t, so it must come after that test.
    if (uiCoverAt(engine, *o, {t.x, t.y}, kUiReferenceScreen)) continue;
    t.button = button;
    out.push_back(t);
  }
  return out;
}

int direction(float axis) { return axis >= kPushed ? 1 : axis <= -kPushed ? -1 : 0; }

}  // namespace

Ref<Button> focusTargetFrom(const Engine& engine, float fromX, float fromY, int dx, int dy, const Button* except) {
  Ref<Button> best;
  float bestScore = std::numeric_limits<float>::max();
  for (const Target& t : targets(engine)) {
    if (t.button.get() == except) continue;
    const float ox = t.x - fromX, oy = t.y - fromY;
    const float along = ox * static_cast<float>(dx) + oy * static_cast<float>(dy);
    // Drops buttons behind, level with or practically at the starting point, which would otherwise
    // get the lowest scores.
    if (along <= 0.5f) continue;
    // On a diagonal this is the cross product. It and the dot product above are both too long by
    // the same factor, the square root of 2, so the ranking is unaffected.
    const float across = dx != 0 && dy != 0 ? std::abs(ox * static_cast<float>(dy) - oy * static_cast<float>(dx))
                         : dx != 0          ? std::abs(oy)
                                            : std::abs(ox);
    // Pushing right, a button 100 along and 60 across scores 220 and loses to one 200 straight
    // ahead, which scores 200. On equal scores the earlier in drawing order stays.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = t.button;
    }
  }
  return best;
}

Ref<Button> nearestFocusTarget(const Engine& engine, float x, float y) {
  Ref<Button> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (const Target& t : targets(engine)) {
    const float d = std::hypot(t.x - x, t.y - y);
    if (d < bestDistance) {
      bestDistance = d;
      best = t.button;
    }
  }
  return best;
}

void FocusNavigator::onStart() {
  input_ = engine().findSystem<VirtualInput>();
  if (!input_) engine().log().warning("FocusNavigator on '{}': the engine has no virtual input; nothing moves the focus", object().path());
  if (highlight) highlight->setActive(false);
}

void FocusNavigator::onActivate() {
  // input_ is still null if activation comes before onStart(), so the system is looked up here as
  // well.
  VirtualInput* input = input_ ? input_ : engine().findSystem<VirtualInput>();
  if (!input) return;
  const MovementAxes axes = input->movement();
  heldX_ = direction(axes.horizontal);
  heldY_ = direction(axes.vertical);
  heldFor_ = 0.0f;
  nextRepeat_ = repeatDelay;
  heldBeforeOpen_ = heldX_ != 0 || heldY_ != 0;
}

// Accepts a button without testing that it can be reached; the check at the top of onFrame() moves
// the focus on if it cannot.
void FocusNavigator::focus(Ref<Button> button) {
  focused_ = button;
  placeHighlight();
}

void FocusNavigator::onFrame() {
  if (!input_) return;
  // A focused button that can no longer be reached (its screen closed, a panel opened over it) hands
  // the focus to the reachable button nearest to where it was.
  if (focused_) {
    float x = 0.0f, y = 0.0f;
    const bool placed = middleOf(focused_->object(), x, y);
    bool reachable = false;
    for (const Target& t : targets(engine()))
      if (t.button.get() == focused_.get()) reachable = true;
    // With no middle to measure from, or no reachable button left, the focus becomes empty and
    // placeHighlight() hides the highlight.
    if (!reachable) focus(placed ? nearestFocusTarget(engine(), x, y) : Ref<Button>());
  } else if (highlight && highlight->activeSelf()) {
    highlight->setActive(false);
  }

  const MovementAxes axes = input_->movement();
  const int dx = direction(axes.horizontal), dy = direction(axes.vertical);
  bool move = false;
  // Any change counts, including letting go, which moves nothing but ends the hold from before
  // activation. Going from right to up-right is a new push too and restarts the delay.
  if (dx != heldX_ || dy != heldY_) {
    heldBeforeOpen_ = false;
    heldX_ = dx;
    heldY_ = dy;
    heldFor_ = 0.0f;
    nextRepeat_ = repeatDelay;
    move = dx != 0 || dy != 0;
  } else if ((dx != 0 || dy != 0) && !heldBeforeOpen_) {
    heldFor_ += engine().time().unscaledDeltaTime();
    if (heldFor_ >= nextRepeat_) {
      move = true;
      // Advancing the threshold instead of clearing the timer keeps the rhythm from drifting with
      // frame length: by default moves fall due at 0, 0.45, 0.60 and 0.75 seconds. The 0.01 floor
      // keeps the threshold rising when repeatSeconds is zero or negative.
      nextRepeat_ += std::max(repeatSeconds, 0.01f);
    }
  }
  if (move) {
    if (!focused_) {
      // The first push shows the focus, on the first reachable button in drawing order.
      std::vector<Target> all = targets(engine());
      if (!all.empty()) focus(all.front().button);
    } else {
      float x = 0.0f, y = 0.0f;
      middleOf(focused_->object(), x, y);
      // With nothing in that direction the focus stays put; it does not wrap round.
      if (Ref<Button> next = focusTargetFrom(engine(), x, y, dx, dy, focused_.get())) focus(next);
    }
  }
  // A shortcut pressed while the focus shows takes the focus to the button it clicks (one that is also
  // the press button clicks the focused button itself, so it moves nothing; a disabled one clicks
  // nothing, so it moves nothing either).
  if (focused_)
    for (const Target& t : targets(engine()))
      for (const Ref<ButtonShortcut>& shortcut : t.button->object().getComponents<ButtonShortcut>())
        if (shortcut->enabled() && !shortcut->buttonName.empty() && shortcut->buttonName != pressButton &&
            input_->buttonDown(shortcut->buttonName))
          focus(t.button);
  if (!pressButton.empty() && input_->buttonDown(pressButton)) {
    if (focused_) {
      focused_->click();
    } else {
      std::vector<Target> all = targets(engine());
      if (!all.empty()) focus(all.front().button);  // a first press only shows where the focus is
    }
  }
}

void FocusNavigator::onDeactivate() {
  // Forgetting the button means that the next activation starts with no focus shown.
  focused_ = {};
  if (highlight) highlight->setActive(false);
}

void FocusNavigator::placeHighlight() {
  if (!highlight) return;
  if (!focused_) {
    highlight->setActive(false);
    return;
  }
  if (highlight->parent() != &focused_->object()) highlight->setParent(&focused_->object(), false);
  if (Ref<Rect> rect = highlight->getComponent<Rect>()) {
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
    // The anchors span the whole button, so this size is added to the button's own: a margin of 8
    // makes the highlight 16 wider and taller, 8 past each edge.
    rect->sizeDelta = {2 * margin, 2 * margin};
  }
  highlight->setActive(true);
}

}  // namespace hd
