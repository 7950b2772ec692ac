// The window's debug view (F3, off by default): lines over the scene showing what the game's AI and
// physics see, gathered and projected without OpenGL: every active DebugDrawn component's lines (a
// watcher's cone of sight and route, a traffic car's route), the navigation mesh's polygon edges and
// the trigger volumes.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/color.h"
#include "platform/view/debug_drawn.h"

namespace hd {

class Engine;

/// A line on the screen, in pixels from the bottom-left corner.
struct ScreenLine {
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  Color color;
};

/// The debug view's lines in the world: the DebugDrawn components on active objects (enabled ones),
/// then the navigation mesh (green), then every enabled trigger collider on an active object (boxes
/// as their twelve edges, spheres and capsules as three rings; orange).
std::vector<DebugLine> collectDebugLines(Engine& engine);

/// `lines` seen through `viewProjection` on a `width` x `height` pixel screen: each cut where it passes
/// behind the camera (a line wholly behind it is left out).
std::vector<ScreenLine> projectDebugLines(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection,
                                          float width, float height);

}  // namespace hd
