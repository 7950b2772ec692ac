#include "platform/animation/swing_motion.h"

#include <cmath>

namespace hd {

float swingShare(float elapsed, float seconds) {
  if (!std::isfinite(elapsed) || !std::isfinite(seconds) || seconds <= 0.0f) return 0.0f;
  const float u = elapsed / seconds;
  if (u <= 0.0f || u >= 1.0f) return 0.0f;
  if (u < kSwingOpenShare) {
    // Flung open: quick at first, slowing to a stop at the end of its travel.
    const float k = 1.0f - u / kSwingOpenShare;
    return 1.0f - k * k;
  }
  if (u <= kSwingHoldShare) return 1.0f;
  // Pushed shut: easing in and out.
  const float k = (u - kSwingHoldShare) / (1.0f - kSwingHoldShare);
  return 1.0f - k * k * (3.0f - 2.0f * k);
}

}  // namespace hd
