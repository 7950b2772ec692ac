// Populating an engine for a benchmark: N root objects with one behaviour of type T each.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace hd::bench {

template <class T>
std::vector<Ref<T>> makeBehaviours(Engine& engine, int64_t n, const char* name) {
  std::vector<Ref<T>> out;
  out.reserve(static_cast<size_t>(n));
  for (int64_t i = 0; i < n; ++i) out.push_back(engine.createObject(name)->template addComponent<T>());
  return out;
}

}  // namespace hd::bench
