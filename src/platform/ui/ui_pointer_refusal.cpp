#include "platform/ui/ui_pointer_refusal.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"

namespace hd {
namespace {

// Which of the three UI components the search reads a component is. The answer depends only on the
// component's dynamic type, so it is worked out once per type (three dynamic_casts) and then read
// from this table: the search looks at every component of every object drawn after the control.
enum UiKind : uint8_t { kUiImage = 1, kUiRect = 2, kUiCanvasGroup = 4 };

uint8_t uiKindOf(const Component& c) {
  thread_local std::unordered_map<const std::type_info*, uint8_t> kinds;
  auto [it, added] = kinds.try_emplace(&typeid(c), 0);
  if (added)
    it->second = static_cast<uint8_t>((dynamic_cast<const Image*>(&c) ? kUiImage : 0) |
                                      (dynamic_cast<const Rect*>(&c) ? kUiRect : 0) |
                                      (dynamic_cast<const CanvasGroup*>(&c) ? kUiCanvasGroup : 0));
  return it->second;
}

// An object's first Image, Rect and CanvasGroup, as getComponent would find them.
struct UiParts {
  const Image* image = nullptr;
  const Rect* rect = nullptr;
  const CanvasGroup* group = nullptr;
};

UiParts uiPartsOf(const SceneObject& o) {
  UiParts parts;
  for (const auto& c : o.components()) {
    const uint8_t kind = uiKindOf(*c);
    if (kind == 0) continue;
    if ((kind & kUiImage) && !parts.image) parts.image = static_cast<const Image*>(c.get());
    if ((kind & kUiRect) && !parts.rect) parts.rect = static_cast<const Rect*>(c.get());
    if ((kind & kUiCanvasGroup) && !parts.group) parts.group = static_cast<const CanvasGroup*>(c.get());
  }
  return parts;
}

// Alpha after an object's own canvas group.
float alphaAfter(const UiParts& parts, float alpha) {
  return parts.group && parts.group->enabled() ? alpha * parts.group->alpha() : alpha;
}

// Depth first, as the UI is drawn, over what is drawn after the control: the first visible image
// holding the point.
struct CoverSearch {
  glm::vec2 point;
  const PixelRect& screen;

  const SceneObject* visit(const SceneObject& o, float alpha) const {
    if (!o.activeInHierarchy()) return nullptr;
    const UiParts parts = uiPartsOf(o);
    alpha = alphaAfter(parts, alpha);
    if (covers(parts, alpha)) return &o;
    for (const SceneObject* child : o.children())
      if (const SceneObject* found = visit(*child, alpha)) return found;
    return nullptr;
  }

  bool covers(const UiParts& parts, float alpha) const {
    const Image* image = parts.image;
    if (!image || !image->enabled() || !parts.rect || image->color.a * alpha <= 0.0f) return false;
    const PixelRect r = screenRect(*parts.rect, screen);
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
  // An inactive control is drawn nowhere, so nothing is drawn after it.
  if (!below.activeInHierarchy()) return nullptr;
  // The drawing order after `below` (its own subtree left out): the siblings after it, then those
  // after its parent, and so on up; then the roots after its root. Each subtree is entered with the
  // alpha of the canvas groups above it, multiplied from the root down as the drawing does.
  std::vector<const SceneObject*> chain;  // the root first, `below` last
  for (const SceneObject* o = &below; o; o = o->parent()) chain.push_back(o);
  std::reverse(chain.begin(), chain.end());
  std::vector<float> alphas(chain.size(), 1.0f);  // after each ancestor's own group
  for (size_t i = 0; i + 1 < chain.size(); ++i) alphas[i] = alphaAfter(uiPartsOf(*chain[i]), i > 0 ? alphas[i - 1] : 1.0f);
  const CoverSearch search{point, screen};
  for (size_t i = chain.size() - 1; i > 0; --i) {
    const std::vector<SceneObject*>& siblings = chain[i - 1]->children();
    auto at = std::find(siblings.begin(), siblings.end(), chain[i]);
    if (at == siblings.end()) return nullptr;
    for (++at; at != siblings.end(); ++at)
      if (const SceneObject* found = search.visit(**at, alphas[i - 1])) return found;
  }
  const std::vector<SceneObject*> roots = engine.roots();
  auto at = std::find(roots.begin(), roots.end(), chain.front());
  if (at == roots.end()) return nullptr;
  for (++at; at != roots.end(); ++at)
    if (const SceneObject* found = search.visit(**at, 1.0f)) return found;
  return nullptr;
}

}  // namespace hd
