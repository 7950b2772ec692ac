/*
 * Walks the objects of a scene or prefab and reports those whose actor components lack a partner
 * component, a reference or a usable route. addActorsRules hands each check to the validator with
 * a sentence describing it; the checks share no state, so none relies on another having run.
 * Watchers are judged only in scenes, and the player's car is held to less in a prefab.
 */
#include "actors/actors_rules.h"

#include <fmt/format.h>

#include "actors/follow_character.h"
#include "actors/nav_mesh_vehicle.h"
#include "actors/next_destination.h"
#include "actors/teacher_controller.h"
#include "actors/v_enter_exit_car.h"
#include "platform/animation/animation_animator.h"
#include "platform/navigation/nav_agent.h"
#include "platform/packages/car_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_validator.h"

namespace game {

namespace {

// The object the watcher's tag search finds: the first one tagged "Path" that is switched on.
const hd::CheckedObject* firstPathObject(const hd::CheckedScene& scene) {
  // The order of objects() decides which one wins, so an earlier "Path" object of another kind
  // hides the real waypoints. The caller reports that case apart from null, which means no match.
  for (const hd::CheckedObject& o : scene.objects())
    if (o.object().tag() == "Path" && o.object().activeSelf()) return &o;
  return nullptr;
}

void checkWatchers(hd::CheckedScene& scene) {
  if (scene.isPrefab()) return;  // the scene that places a watcher holds its route
  for (const hd::CheckedObject& o : scene.objects()) {
    if (!o.component<TeacherController>()) continue;
    // Searched inside the loop, so a scene without watchers is not asked for a "Path" object.
    // Every watcher gets the same answer.
    const hd::CheckedObject* first = firstPathObject(scene);
    if (!first)
      scene.report(o, "TeacherController", "a watcher needs a waypoint tagged \"Path\" to start its route from; none is");
    else if (!first->component<NextDestination>())
      scene.report(o, "TeacherController",
                   fmt::format("the first object tagged \"Path\", '{}', is where a watcher starts its route, and it has "
                               "no NextDestination (put the watcher's waypoints before other \"Path\" objects)",
                               first->path()));
    // These tests stand apart from the route's, so one watcher can yield up to three reports.
    if (!o.component<hd::NavAgent>()) scene.report(o, "TeacherController", "a watcher needs a NavAgent on its object");
    if (!o.component<hd::Animator>()) scene.report(o, "TeacherController", "a watcher needs an Animator on its object");
  }
}

// Judges the value written for each field rather than a linked object. A waypoint with both
// neighbours null is reported twice, once per field.
void checkWaypoints(hd::CheckedScene& scene) {
  for (const hd::CheckedObject& o : scene.objects())
    for (const NextDestination* w : o.components<NextDestination>())
      for (const char* field : {"nextPoint", "prevPoint"})
        if (o.written(*w, field).is_null())
          scene.report(o, fmt::format("NextDestination.{}", field), "a waypoint names both its neighbours on the route");
}

void checkTraffic(hd::CheckedScene& scene) {
  for (const hd::CheckedObject& o : scene.objects())
    for (const NavMeshVehicle* car : o.components<NavMeshVehicle>()) {
      // The fields are read (references stay unlinked, so the route's length is what the file wrote).
      const size_t points = car->path.size();
      // The empty route is tested first, so the range test runs only when there are points: with 4
      // of them, start indices 0 to 3 pass, while -1 and 4 are reported.
      if (points == 0)
        scene.report(o, "NavMeshVehicle.path", "a traffic car needs a route of points to drive");
      else if (car->startIndex < 0 || static_cast<size_t>(car->startIndex) >= points)
        scene.report(o, "NavMeshVehicle.startIndex",
                     fmt::format("the start point {} is not on the route ({} points)", car->startIndex, points));
      if (!o.component<hd::NavAgent>()) scene.report(o, "NavMeshVehicle", "a traffic car needs a NavAgent on its object");
    }
}

void checkPlayerCars(hd::CheckedScene& scene) {
  for (const hd::CheckedObject& o : scene.objects())
    for (const VEnterExitCar* car : o.components<VEnterExitCar>()) {
      if (!o.component<hd::CarController>() || !o.component<hd::RigidBody>())
        scene.report(o, "VEnterExitCar", "the player's car needs a CarController and a RigidBody on its object");
      // A prefab answers only for the components on its own object; the two references are asked
      // for once a scene places the car.
      if (scene.isPrefab()) continue;
      for (const char* field : {"EnterButton", "GetInOutPos"})
        if (o.written(*car, field).is_null())
          scene.report(o, fmt::format("VEnterExitCar.{}", field), "the player's car needs its enter button and its get-out point");
    }
}

void checkFollowers(hd::CheckedScene& scene) {
  for (const hd::CheckedObject& o : scene.objects())
    if (o.component<FollowCharacter>() && !o.component<hd::NavAgent>())
      scene.report(o, "FollowCharacter", "a companion walks with a NavAgent on its object; it has none");
}

}  // namespace

void addActorsRules(hd::ValidationRules& rules) {
  // Each sentence states what holds when its check reports nothing, so it has to change along with
  // the function beside it.
  rules.add("a watcher starts its route at a waypoint and has its agent and animator", checkWatchers);
  rules.add("waypoints name their neighbours", checkWaypoints);
  rules.add("a traffic car has a route holding its start point, and an agent", checkTraffic);
  rules.add("a companion on foot has its agent", checkFollowers);
  rules.add("the player's car has its controller, body, enter button and get-out point", checkPlayerCars);
}

}  // namespace game
