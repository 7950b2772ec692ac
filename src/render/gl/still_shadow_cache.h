// Keeping the far shadow map's still casters from one frame to the next. The far map is most of the
// shadow passes' cost on a software renderer, and most of what it holds (the house, the town) stands
// still while the figures and the cars move. So its casters are drawn in two parts: those whose model
// matrix is the one of the frame before (still) and the others (moving). While the still part and the
// sun's view of the map stay the same, the still part's depth is kept in a map of its own and copied
// into the far map each frame, and only the moving casters are drawn over it. Whether that is so is
// judged by a key of the still part's instance data and the view, never by a guess: a different key is
// a different picture. A key seen for the first time is drawn as before (a camera or a caster that
// keeps moving never pays for the copy); one seen two frames running is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <span>
#include <vector>

#include "render/gl/frame_scene.h"

namespace hd {

/// What the far map's still casters take this frame.
enum class StillShadowUse {
  Draw,     // drawn into the far map with the moving ones, as without a cache
  Rebuild,  // drawn into the kept map, which is then copied into the far map
  Reuse,    // the kept map copied into the far map, nothing of them drawn
};

/// The key of a still part: its instance data, the number of instances of each of its batches (which
/// mesh each is drawn with) and the view-projection it is seen by.
uint64_t stillShadowKey(std::span<const float> instances, std::span<const int> batchCounts, const glm::mat4& viewProjection);

/// Per shape, whether its model matrix is the one it had the frame before (`previous`, which then
/// becomes this frame's). A frame with another number of shapes has none still.
void markStillShapes(const std::vector<ShapeDraw>& shapes, std::vector<glm::mat4>& previous, std::vector<bool>& still);

/// Decides, frame by frame, from the still part's key what the kept map is used for.
class StillShadowPlan {
 public:
  /// This frame's use for a still part of `key`.
  StillShadowUse next(uint64_t key);
  /// Forgets the kept map (it was lost or never made): the next frames draw or rebuild it.
  void forget() { kept_ = false; }

 private:
  uint64_t keptKey_ = 0, lastKey_ = 0;
  bool kept_ = false, hasLast_ = false;
};

}  // namespace hd
