/*
 * Limits a canvas group's opacity and walks up the parents for what blocks the pointer, testing
 * every group on an object, not just the first.
 */
#include "platform/ui/ui_canvas_group.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace hd {

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

const SceneObject* blockingCanvasGroupOwner(const SceneObject& object) {
  for (const SceneObject* p = &object; p; p = p->parent())
    for (auto& group : p->getComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return p;
  return nullptr;
}

}  // namespace hd
