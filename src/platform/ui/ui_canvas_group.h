// A canvas group: an alpha and an interactable flag for a whole UI subtree. A click on a button, or a
// drag on a slider, under a non-interactable group (on its object or any ancestor) does nothing.
#pragma once

#include "platform/core/component.h"

namespace hd {

class CanvasGroup : public Component {
 public:
  /// False blocks clicks on every button in this subtree. A disabled group blocks nothing.
  bool interactable = true;

  /// Opacity multiplied into the subtree's drawing, 0-1.
  float alpha() const { return alpha_; }
  /// Clamped to 0-1.
  void setAlpha(float alpha);

 private:
  float alpha_ = 1.0f;
};

/// The nearest object from `object` up (itself included) with an enabled, non-interactable canvas
/// group; null when nothing blocks the pointer there.
const SceneObject* blockingCanvasGroupOwner(const SceneObject& object);

}  // namespace hd
