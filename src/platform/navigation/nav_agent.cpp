/*
 * Keeps an agent's destination and leaves the movement to the NavigationSystem. Each call looks
 * the system up afresh and copes with there being none: the destination is still stored, the
 * remaining distance becomes a straight line and warp moves just the transform. Activation and
 * deactivation are passed on to both navigation and physics.
 */
#include "platform/navigation/nav_agent.h"

#include "platform/physics/physics_system.h"

#include "platform/core/engine.h"
#include "platform/navigation/navigation_system.h"

namespace hd {

NavigationSystem* NavAgent::system() const { return engine().findSystem<NavigationSystem>(); }

void NavAgent::setDestination(const glm::vec3& target) {
  requested_ = target;
  target_ = target;
  hasDestination_ = true;
  travelling_ = true;
  // Comes last because the system is handed only the agent, so the new target and flags must
  // already be in place.
  if (NavigationSystem* s = system()) s->destinationSet(*this);
}

glm::vec3 NavAgent::destination() const { return hasDestination_ ? target_ : object().transform().position(); }

float NavAgent::remainingDistance() const {
  if (!hasDestination_) return 0.0f;
  if (NavigationSystem* s = system()) return s->remainingDistance(*this);
  return glm::distance(object().transform().position(), target_);
}

glm::vec3 NavAgent::velocity() const {
  NavigationSystem* s = system();
  return s && speed > 0.0f ? s->velocity(*this) : glm::vec3(0.0f);
}

bool NavAgent::warp(const glm::vec3& position) {
  if (NavigationSystem* s = system()) return s->warp(*this, position);
  object().transform().setPosition(position);
  return false;
}

// The physics world is told too: the agent makes its object a moving one.
void NavAgent::onActivate() {
  if (NavigationSystem* s = system()) s->agentActivated(*this);
  if (PhysicsSystem* p = physicsOf(engine())) p->moverChanged(object());
}

void NavAgent::onDeactivate() {
  if (NavigationSystem* s = system()) s->agentDeactivated(*this);
  if (PhysicsSystem* p = physicsOf(engine())) p->moverChanged(object());
}

}  // namespace hd
