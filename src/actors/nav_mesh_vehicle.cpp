#include "actors/nav_mesh_vehicle.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_mover.h"

namespace game {

namespace {

/// The tag of the object a collider moves with: the body's, for a collider on a part of it.
const std::string& bodyTag(const hd::Collider& c) {
  const hd::SceneObject* mover = hd::movingObjectOf(c.object());
  return (mover ? *mover : c.object()).tag();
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

void NavMeshVehicle::onFrame() {
  if (car) car->speed = Stop ? 0.0f : speed;
}

void NavMeshVehicle::onTriggerEnter(const hd::Ref<hd::Collider>& other) {
  if (other->object().tag() == "Path") {
    const int last = static_cast<int>(path.size()) - 1;
    if (currentIndex < last && goForward) {
      ++currentIndex;
      headFor(currentIndex);
    }
    if (currentIndex == last) {
      currentIndex = 0;
      if (hasPoint(0)) object().transform().setPosition(path[0]->transform().position());
      headFor(0);
    }
  }
  if (bodyTag(*other) == "Player") Stop = true;
}

void NavMeshVehicle::onTriggerLeave(const hd::Ref<hd::Collider>& other) {
  if (bodyTag(*other) == "Player") Stop = false;
}

void NavMeshVehicle::onContactBegin(const hd::Ref<hd::Collider>& other) {
  if (bodyTag(*other) == "Player") Stop = true;
}

void NavMeshVehicle::onContactEnd(const hd::Ref<hd::Collider>& other) {
  if (bodyTag(*other) == "Player") Stop = false;
}

}  // namespace game
