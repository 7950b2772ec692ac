/*
 * Gathers debug lines in world space, then flattens them to pixels in a separate step. Collecting
 * appends to one list from three sources in turn, with local helpers breaking trigger shapes into
 * segments. Projecting needs only that list, a matrix and the screen's size, not the engine.
 */
#include "render/ui/debug_view.h"

#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/navigation_system.h"
#include "platform/physics/collider.h"

namespace hd {

namespace {

constexpr Color kNavMeshColor{0.2f, 0.9f, 0.35f, 0.6f};
constexpr Color kTriggerColor{1.0f, 0.55f, 0.1f, 0.9f};
// Clip-space w below which a point counts as behind the camera.
constexpr float kNearW = 0.01f;

// Approximates a circle by 16 chords, the last ending at the full turn. u and v must be
// perpendicular unit vectors, or the ring comes out skewed.
void ring(std::vector<DebugLine>& out, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v, float radius) {
  constexpr int kSteps = 16;
  for (int i = 0; i < kSteps; ++i) {
    const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
    const float b = 2 * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSteps;
    out.push_back({centre + radius * (std::cos(a) * u + std::sin(a) * v),
                   centre + radius * (std::cos(b) * u + std::sin(b) * v), kTriggerColor});
  }
}

void triggerLines(std::vector<DebugLine>& out, const Collider& c) {
  const WorldShape s = c.worldShape();
  if (s.kind == ShapeKind::Box) {
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
      // Bits 0, 1 and 2 of i pick the sign on x, y and z: corner 5 (binary 101) is +x, -y, +z.
      const glm::vec3 local((i & 1) ? s.halfExtents.x : -s.halfExtents.x, (i & 2) ? s.halfExtents.y : -s.halfExtents.y,
                            (i & 4) ? s.halfExtents.z : -s.halfExtents.z);
      corners[static_cast<size_t>(i)] = s.center + s.rotation * local;
    }
    // Corners whose indices differ in one bit share an edge. Going only from a clear bit to a set
    // one gives each edge once: 1 to 3, but not 3 to 1.
    for (int i = 0; i < 8; ++i)
      for (int bit : {1, 2, 4})
        if (!(i & bit)) out.push_back({corners[static_cast<size_t>(i)], corners[static_cast<size_t>(i | bit)], kTriggerColor});
    return;
  }
  // Spheres and capsules: a ring about each axis through each end of the core segment.
  const glm::vec3 x = s.rotation * glm::vec3(1, 0, 0), y = s.rotation * glm::vec3(0, 1, 0), z = s.rotation * glm::vec3(0, 0, 1);
  for (const glm::vec3& end : {s.segmentA(), s.segmentB()}) {
    ring(out, end, x, y, s.radius);
    ring(out, end, y, z, s.radius);
    ring(out, end, z, x, s.radius);
    // With no core segment both ends coincide, and the same three rings would be drawn twice.
    if (s.halfSegment == 0.0f) break;
  }
}

}  // namespace

std::vector<DebugLine> collectDebugLines(Engine& engine) {
  std::vector<DebugLine> out;
  for (const Ref<Component>& c : engine.findComponents<Component>())
    if (c->enabled())
      if (const auto* drawn = dynamic_cast<const DebugDrawn*>(c.get())) drawn->drawDebug(out);
  if (const NavigationSystem* nav = engine.findSystem<NavigationSystem>(); nav && nav->mesh()) {
    const glm::vec3 lift(0, 0.05f, 0);
    for (const auto& [a, b] : nav->mesh()->polygonEdges()) out.push_back({a + lift, b + lift, kNavMeshColor});
  }
  for (const Ref<Collider>& c : engine.findComponents<Collider>())
    if (c->enabled() && c->isTrigger) triggerLines(out, *c);
  return out;
}

std::vector<ScreenLine> projectDebugLines(const std::vector<DebugLine>& lines, const glm::mat4& viewProjection,
                                          float width, float height) {
  std::vector<ScreenLine> out;
  out.reserve(lines.size());
  auto toScreen = [&](const glm::vec4& clip) {
    return glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * width, (clip.y / clip.w * 0.5f + 0.5f) * height);
  };
  for (const DebugLine& l : lines) {
    glm::vec4 a = viewProjection * glm::vec4(l.from, 1.0f);
    glm::vec4 b = viewProjection * glm::vec4(l.to, 1.0f);
    if (a.w < kNearW && b.w < kNearW) continue;
    // Slides the end behind the camera along the line to w = 0.01: a.w = -1 and b.w = 1 give 1.01
    // / 2 = 0.505. Otherwise toScreen would divide by a zero or negative w, which mirrors the
    // point.
    if (a.w < kNearW) a = glm::mix(a, b, (kNearW - a.w) / (b.w - a.w));
    if (b.w < kNearW) b = glm::mix(b, a, (kNearW - b.w) / (a.w - b.w));
    out.push_back({toScreen(a), toScreen(b), l.color});
  }
  return out;
}

}  // namespace hd
