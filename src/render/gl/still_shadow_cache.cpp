/*
 * Tells which shapes stood still and whether their depth can be kept. Flags and keys come from raw
 * bytes, and the plan compares each frame's key with the last one and the kept one.
 */
#include "render/gl/still_shadow_cache.h"

#include <cstring>
#include <functional>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>

namespace hd {

namespace {

uint64_t bytesKey(const void* data, size_t bytes) {
  return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), bytes));
}

uint64_t combined(uint64_t a, uint64_t b) { return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2)); }

}  // namespace

uint64_t stillShadowKey(std::span<const float> instances, std::span<const int> batchCounts, const glm::mat4& viewProjection) {
  return combined(combined(bytesKey(instances.data(), instances.size_bytes()), bytesKey(batchCounts.data(), batchCounts.size_bytes())),
                  bytesKey(glm::value_ptr(viewProjection), sizeof(glm::mat4)));
}

void markStillShapes(const std::vector<ShapeDraw>& shapes, std::vector<glm::mat4>& previous, std::vector<bool>& still) {
  still.assign(shapes.size(), false);
  // Taken before the resize below, which makes the sizes equal.
  const bool same = previous.size() == shapes.size();
  previous.resize(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    // Bit for bit: a matrix the same as a number but not as bits (a zero's sign) is moving, which is safe.
    still[i] = same && std::memcmp(&shapes[i].model, &previous[i], sizeof(glm::mat4)) == 0;
    previous[i] = shapes[i].model;
  }
}

// Keys A, A, A, B, A give Draw, Rebuild, Reuse, Draw, Reuse: a different key in between does not
// drop the kept one.
StillShadowUse StillShadowPlan::next(uint64_t key) {
  const bool again = hasLast_ && key == lastKey_;
  lastKey_ = key;
  hasLast_ = true;
  if (kept_ && key == keptKey_) return StillShadowUse::Reuse;
  if (!again) return StillShadowUse::Draw;
  // Recorded before the caller has drawn the map, so a caller that fails to draw it must call
  // `forget()`.
  kept_ = true;
  keptKey_ = key;
  return StillShadowUse::Rebuild;
}

}  // namespace hd
