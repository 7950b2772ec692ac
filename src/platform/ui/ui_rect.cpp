#include "platform/ui/ui_rect.h"

#include "platform/core/scene_object.h"

namespace hd {

PixelRect Rect::rectIn(const PixelRect& parent) const {
  glm::vec2 origin{parent.x, parent.y};
  glm::vec2 size{parent.width, parent.height};
  glm::vec2 lo = origin + size * anchorMin;
  glm::vec2 hi = origin + size * anchorMax;
  glm::vec2 own = hi - lo + sizeDelta;
  // The anchor point the pivot is offset from lies between the anchors as the pivot lies in the rect.
  glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  glm::vec2 corner = pivotAt - own * pivot;
  return {corner.x, corner.y, own.x, own.y};
}

PixelRect screenRect(const Rect& rect, const PixelRect& screen) {
  for (SceneObject* p = rect.object().parent(); p; p = p->parent())
    if (auto parentRect = p->getComponent<Rect>()) return rect.rectIn(screenRect(*parentRect, screen));
  return rect.rectIn(screen);
}

}  // namespace hd
