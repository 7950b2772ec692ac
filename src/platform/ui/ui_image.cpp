/*
 * Hands a colour fade to the UI system, which runs it over time; without that system the final
 * colour is set at once.
 */
#include "platform/ui/ui_image.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"

namespace hd {

void Image::crossFadeColor(const Color& target, float durationSeconds) {
  if (auto* ui = engine().findSystem<UiSystem>()) {
    ui->crossFade(*this, target, durationSeconds);
    return;
  }
  engine().log().warning("Image on '{}': no UiSystem runs cross-fades; the colour is set at once", object().path());
  color = target;
}

}  // namespace hd
