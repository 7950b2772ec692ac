/*
 * Scans for targets on a timer and passes what it sees to the TeacherController on the same object
 * through its isPlayer flag. A scan narrows the candidates in three steps: colliders within the
 * radius, those inside the cone, and those with a clear ray to them. drawDebug rebuilds the cone
 * from the same radius and angle, and takes its colour from the flag.
 */
#include "actors/agent_sight.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "actors/teacher_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace game {

namespace {

/// The angle between two directions in degrees, in double precision so that a target exactly on the
/// cone's edge reads exactly half the view angle.
double angleBetween(const glm::vec3& a, const glm::vec3& b) {
  const double lengths = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
  if (lengths == 0.0) return 0.0;
  // Rounding can push the dot product just past the product of the lengths. Without the clamp acos
  // would then give NaN, which fails the cone test, and a target straight ahead would be missed.
  const double c = std::clamp(double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z, -lengths, lengths) / lengths;
  return std::acos(c) * 180.0 / std::numbers::pi;
}

}  // namespace

void AgentSight::onStart() {
  // Taken before the sequence starts, since the scans write to it.
  agent = object().getComponent<TeacherController>();
  startSequence(FindTargetsWithDelay(kScanDelay), "FindTargetsWithDelay");
}

hd::Sequence AgentSight::FindTargetsWithDelay(float delay) {
  for (;;) {
    // The wait comes first, so the first scan runs one delay after the start.
    co_await hd::waitSeconds(delay);
    FindVisibleTargets();
  }
}

void AgentSight::FindVisibleTargets() {
  visibleTargets.clear();
  hd::PhysicsSystem* physics = hd::physicsOf(engine());
  if (!physics) return;
  const glm::vec3 eye = object().transform().position();
  const glm::vec3 forward = object().transform().forward();
  for (const hd::Ref<hd::Collider>& c : physics->overlapSphere(eye, viewRadius, static_cast<uint32_t>(targetMask))) {
    const hd::SceneObject& t = c->object();
    const glm::vec3 toTarget = t.transform().position() - eye;
    const float dist = glm::length(toTarget);
    // A collider of the watcher's own place (its own body on a target layer) has no direction to judge.
    if (dist == 0.0f) continue;
    const glm::vec3 dir = toTarget / dist;
    // viewAngle is the full opening, so 90 lets through targets less than 45 degrees off forward;
    // one at exactly 45 is outside.
    if (angleBetween(forward, dir) < viewAngle * 0.5) {
      // The ray ends at the target's distance, so an obstacle behind the target does not hide it.
      if (!physics->raycast(eye, dir, dist, static_cast<uint32_t>(obstacleMask))) {
        visibleTargets.push_back(t.ref());
        agent->isPlayer = true;
      } else if (dist < 1.0f) {
        engine().log().info("Player Caught, Level Failed");
      }
    } else {
      agent->isPlayer = false;
    }
  }
}

void AgentSight::drawDebug(std::vector<hd::DebugLine>& out) const {
  const glm::vec3 eye = object().transform().position() + glm::vec3(0, 0.5f, 0);
  const hd::Color color = agent && agent->isPlayer ? hd::Color{1, 0.2f, 0.2f, 1} : hd::Color{1, 0.85f, 0.2f, 1};
  constexpr int kArcSteps = 12;
  glm::vec3 previous = eye + DirFromAngle(-viewAngle / 2, false) * viewRadius;
  out.push_back({eye, previous, color});
  for (int i = 1; i <= kArcSteps; ++i) {
    // With a viewAngle of 120 the first step ends at -50 degrees and the twelfth at 60, the far
    // edge.
    const float angle = -viewAngle / 2 + viewAngle * static_cast<float>(i) / kArcSteps;
    const glm::vec3 next = eye + DirFromAngle(angle, false) * viewRadius;
    out.push_back({previous, next, color});
    previous = next;
  }
  out.push_back({eye, previous, color});
}

glm::vec3 AgentSight::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += object().transform().eulerAngles().y;
  const float a = angleInDegrees * std::numbers::pi_v<float> / 180.0f;
  return {std::sin(a), 0.0f, std::cos(a)};
}

}  // namespace game
