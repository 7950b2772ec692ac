/*
 * Limits a group's alpha and tells whether a control may take pointer input, giving the reason as
 * text if not.
 */
#include "platform/ui_canvas_group.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/scene_object.h"

namespace hd {

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

// Walks from the object itself up to the root. An interactable group nearby does not shield the
// object from a blocking one higher up; disabled groups are passed over.
const SceneObject* blockingCanvasGroupOwner(const SceneObject& object) {
  for (const SceneObject* p = &object; p; p = p->parent())
    for (auto& group : p->getComponents<CanvasGroup>())
      if (group->enabled() && !group->interactable) return p;
  return nullptr;
}

// An empty result means the input is accepted.
std::string pointerRefusal(const Component& control, std::string_view typeName, bool interactable) {
  const SceneObject& o = control.object();
  if (!o.activeInHierarchy()) return fmt::format("'{}' is inactive", o.path());
  if (o.beingDestroyed()) return fmt::format("'{}' is being destroyed", o.path());
  if (!control.enabled()) return fmt::format("the {} on '{}' is disabled", typeName, o.path());
  if (!interactable) return fmt::format("the {} on '{}' is not interactable", typeName, o.path());
  if (const SceneObject* p = blockingCanvasGroupOwner(o))
    return fmt::format("'{}' is under the non-interactable canvas group on '{}'", o.path(), p->path());
  return {};
}

}  // namespace hd
