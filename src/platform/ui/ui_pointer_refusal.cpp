#include "platform/ui/ui_pointer_refusal.h"

#include <fmt/format.h>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"

namespace hd {
namespace {

// Depth first from the roots, as the UI is drawn: after `below` and its subtree have been passed, the
// first visible image holding the point.
struct CoverSearch {
  const SceneObject& below;
  glm::vec2 point;
  const PixelRect& screen;
  bool passed = false;

  const SceneObject* visit(const SceneObject& o, float alpha) {
    if (!o.activeInHierarchy()) return nullptr;
    if (&o == &below) {
      passed = true;
      return nullptr;
    }
    if (Ref<CanvasGroup> group = o.getComponent<CanvasGroup>(); group && group->enabled()) alpha *= group->alpha();
    if (passed && covers(o, alpha)) return &o;
    for (const SceneObject* child : o.children())
      if (const SceneObject* found = visit(*child, alpha)) return found;
    return nullptr;
  }

  bool covers(const SceneObject& o, float alpha) const {
    Ref<Image> image = o.getComponent<Image>();
    Ref<Rect> rect = o.getComponent<Rect>();
    if (!image || !image->enabled() || !rect || image->color.a * alpha <= 0.0f) return false;
    const PixelRect r = screenRect(*rect, screen);
    return point.x >= r.x && point.x < r.x + r.width && point.y >= r.y && point.y < r.y + r.height;
  }
};

}  // namespace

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

const SceneObject* uiCoverAt(const Engine& engine, const SceneObject& below, glm::vec2 point, const PixelRect& screen) {
  CoverSearch search{below, point, screen};
  for (const SceneObject* root : engine.roots())
    if (const SceneObject* found = search.visit(*root, 1.0f)) return found;
  return nullptr;
}

}  // namespace hd
