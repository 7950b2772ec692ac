#include "actors/nav_mesh_vehicle.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_mover.h"
#include "platform/physics/physics_shapes.h"

namespace game {

namespace {

/// The object a collider moves with: the body, for a collider on a part of it.
hd::SceneObject& bodyOf(const hd::Collider& c) {
  hd::SceneObject* mover = hd::movingObjectOf(c.object());
  return mover ? *mover : c.object();
}

/// The switched-on colliders that move with `body` (on it and on parts without a body of their own),
/// solid ones or triggers.
void collidersOf(hd::SceneObject& body, const hd::SceneObject& at, bool triggers, std::vector<hd::Collider*>& out) {
  if (!at.activeInHierarchy()) return;
  if (&at != &body && hd::isMovingObject(at)) return;
  for (auto& c : at.components())
    if (auto* collider = dynamic_cast<hd::Collider*>(c.get()); collider && collider->enabled() && collider->isTrigger == triggers)
      out.push_back(collider);
  for (const hd::SceneObject* child : at.children()) collidersOf(body, *child, triggers, out);
}

}  // namespace

bool NavMeshVehicle::hasPoint(int index) {
  if (index >= 0 && static_cast<size_t>(index) < path.size() && path[static_cast<size_t>(index)]) return true;
  if (!reportedRoute_) {
    reportedRoute_ = true;
    engine().log().error(fmt::format("NavMeshVehicle on '{}': the route has no point {} ({} points); the car stays where it is",
                                     object().path(), index, path.size()));
  }
  return false;
}

void NavMeshVehicle::headFor(int index) {
  if (car && hasPoint(index)) car->setDestination(path[static_cast<size_t>(index)]->transform().position());
}

void NavMeshVehicle::drawDebug(std::vector<hd::DebugLine>& out) const {
  const glm::vec3 lift(0, 0.15f, 0);
  for (size_t i = 0; i + 1 < path.size(); ++i)
    if (path[i] && path[i + 1])
      out.push_back({path[i]->transform().position() + lift, path[i + 1]->transform().position() + lift, {0.75f, 0.5f, 1, 1}});
  if (currentIndex >= 0 && static_cast<size_t>(currentIndex) < path.size() && path[static_cast<size_t>(currentIndex)])
    out.push_back({object().transform().position() + glm::vec3(0, 1.5f, 0), path[static_cast<size_t>(currentIndex)]->transform().position() + lift,
                   Stop ? hd::Color{1, 0.2f, 0.2f, 1} : hd::Color{0.75f, 0.5f, 1, 1}});
}

void NavMeshVehicle::onCreate() {
  if (hasPoint(startIndex)) object().transform().setPosition(path[static_cast<size_t>(startIndex)]->transform().position());
  currentIndex = startIndex;
}

void NavMeshVehicle::onStart() {
  car = object().getComponent<hd::NavAgent>();
  headFor(currentIndex);
}

NavMeshVehicle::Holder& NavMeshVehicle::holder(const hd::Ref<hd::Collider>& other) {
  hd::SceneObject& body = bodyOf(*other);
  for (Holder& h : holders_)
    if (h.body.get() == &body) return h;
  holders_.push_back({body.ref()});
  return holders_.back();
}

void NavMeshVehicle::dropIdle() {
  // A body switched off leaves the physics' pairs without a word; so does this car switched off.
  std::erase_if(holders_, [](const Holder& h) {
    return !h.body || !h.body->activeInHierarchy() || (!h.pairedWithSensor && !h.touching);
  });
}

bool NavMeshVehicle::heldByPlayer() const {
  std::vector<hd::Collider*> sensors;
  collidersOf(object(), object(), true, sensors);
  for (const Holder& h : holders_) {
    hd::SceneObject* body = h.body.get();
    if (h.touching) return true;
    if (!h.pairedWithSensor) continue;
    // The pair may be the player's own trigger (a car's wide enter/exit volume) meeting this car: only
    // the player's solid shapes inside the stop sensor count.
    std::vector<hd::Collider*> solids;
    collidersOf(*body, *body, false, solids);
    for (hd::Collider* sensor : sensors) {
      const hd::WorldShape ahead = sensor->worldShape();
      for (hd::Collider* solid : solids)
        if (hd::shapeDistance(ahead, solid->worldShape()) <= 0.0f) return true;
    }
  }
  return false;
}

void NavMeshVehicle::onDeactivate() { holders_.clear(); }

void NavMeshVehicle::onFrame() {
  dropIdle();
  const bool held = heldByPlayer();
  if (held != wasHeld_) Stop = held;
  wasHeld_ = held;
  if (car) car->speed = Stop ? 0.0f : speed;
}

void NavMeshVehicle::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  // A car turning sharply through a point can leave its trigger with its front and meet it again with
  // its body: the point it has just moved on from does not move it on a second time.
  if (other->object().tag() == "Path" && other->object().ref() != passedPoint_) {
    passedPoint_ = other->object().ref();
    const int last = static_cast<int>(path.size()) - 1;
    if (currentIndex < last && goForward) {
      ++currentIndex;
      headFor(currentIndex);
    }
    if (currentIndex == last) {
      currentIndex = 0;
      if (!loop && hasPoint(0)) object().transform().setPosition(path[0]->transform().position());
      headFor(0);
    }
  }
  if (bodyOf(*other).tag() == "Player") holder(other).pairedWithSensor = true;
}

void NavMeshVehicle::onTriggerLeave(const hd::Ref<hd::Collider>& other) {
  if (bodyOf(*other).tag() == "Player") holder(other).pairedWithSensor = false;
}

void NavMeshVehicle::onContactBegin(const hd::Ref<hd::Collider>& other) {
  if (bodyOf(*other).tag() == "Player") holder(other).touching = true;
}

void NavMeshVehicle::onContactEnd(const hd::Ref<hd::Collider>& other) {
  if (bodyOf(*other).tag() == "Player") holder(other).touching = false;
}

}  // namespace game
