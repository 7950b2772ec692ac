#include "platform/ui_canvas_group.h"

#include <algorithm>

namespace hd {

void CanvasGroup::setAlpha(float alpha) { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

}  // namespace hd
