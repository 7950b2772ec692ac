// A debug view's lines: a component that shows something of its own in a window's debug view (a
// watcher's cone of sight, a route) implements DebugDrawn; the window asks every active one for its
// lines while the view is on. Headless runs never ask.
#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/color.h"

namespace hd {

/// A line between two world points.
struct DebugLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  Color color;
};

class DebugDrawn {
 public:
  virtual ~DebugDrawn() = default;
  /// Appends the lines that show this component now.
  virtual void drawDebug(std::vector<DebugLine>& out) const = 0;
};

}  // namespace hd
