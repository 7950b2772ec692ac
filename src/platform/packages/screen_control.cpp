/*
 * Registers a control with VirtualInput on activation, removes it on deactivation or destruction,
 * and works out on demand what keeps a finger off it.
 */
#include "platform/packages/screen_control.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/packages/virtual_input.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_pointer_refusal.h"
#include "platform/ui/ui_rect.h"

namespace hd {

void ScreenControl::onActivate() {
  if (VirtualInput* input = engine().findSystem<VirtualInput>()) input->addControl(*this);
}

void ScreenControl::onDeactivate() {
  if (VirtualInput* input = engine().findSystem<VirtualInput>()) input->removeControl(*this);
}

void ScreenControl::onDestroy() { onDeactivate(); }

std::string ScreenControl::refusal() const {
  const SceneObject& o = object();
  if (const SceneObject* group = blockingCanvasGroupOwner(o))
    return fmt::format("'{}' is under the non-interactable canvas group on '{}'", o.path(), group->path());
  Ref<Rect> rect = o.getComponent<Rect>();
  // Without a Rect there is no middle to test, so only a canvas group can refuse the control.
  if (!rect) return {};
  const PixelRect r = screenRect(*rect, kUiReferenceScreen);
  // Only the middle is probed: a rect at x 100, 40 wide, is tested at x 120.
  if (const SceneObject* cover = uiCoverAt(engine(), o, {r.x + r.width / 2, r.y + r.height / 2}, kUiReferenceScreen))
    return fmt::format("'{}' is drawn over '{}'", cover->path(), o.path());
  return {};
}

}  // namespace hd
