/*
 * Maps a percentage setting to a drawing factor: 75 gives 0.75, while 0 or an unlisted 80 gives
 * 0.6 on a software renderer and 1.0 otherwise.
 */
#include "render/settings/render_scale.h"

#include <algorithm>

namespace hd {

float renderScaleFor(int percent, bool softwareRenderer) {
  const bool offered = percent != kRenderScaleAuto &&
                       std::find(kRenderScales.begin(), kRenderScales.end(), percent) != kRenderScales.end();
  if (!offered) percent = softwareRenderer ? kSoftwareRenderScale : 100;
  return static_cast<float>(percent) / 100.0f;
}

}  // namespace hd
