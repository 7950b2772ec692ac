#include "platform/view/camera.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace hd {

std::vector<Ref<Camera>> camerasInDrawOrder(const Engine& engine) {
  std::vector<Ref<Camera>> cameras = engine.findComponents<Camera>();
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c->enabled(); });
  // Stable: findComponents gives depth-first order, which breaks ties.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
  return cameras;
}

}  // namespace hd
