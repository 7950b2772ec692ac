// Caps on what one scene or prefab load may read and build, so a damaged or hostile file fails with a
// message instead of exhausting memory or the stack.
#pragma once

#include <cstddef>
#include <cstdint>

namespace hd {

struct SceneLoadLimits {
  /// Largest file read, checked before reading it whole. 8 MiB.
  uintmax_t maxFileBytes = 8u << 20;
  /// Deepest nesting of JSON arrays and objects in one file (checked before parsing).
  int maxJsonNesting = 64;
  /// Most objects one load builds, prefab instances expanded.
  size_t maxObjects = 100'000;
  /// Deepest object hierarchy, prefab instances included (the root is depth 1).
  int maxObjectDepth = 128;
};

}  // namespace hd
