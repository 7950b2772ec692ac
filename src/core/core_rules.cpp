#include "core/core_rules.h"

#include <fmt/format.h>

#include <string>

#include "core/fade_in_out.h"
#include "core/game_manager.h"
#include "core/level_handler.h"
#include "core/timer.h"
#include "core/zone_notice.h"
#include "platform/packages/hud_marker.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_validator.h"

namespace game {
namespace {

bool flag(const nlohmann::json& task, const char* name) {
  auto it = task.find(name);
  return it != task.end() && it->is_boolean() && it->get<bool>();
}

bool written(const nlohmann::json& task, const char* name) {
  auto it = task.find(name);
  return it != task.end() && !it->is_null();
}

// Every component T (registered as `type`) of a scene has `field` set. Prefabs are left to the scenes
// that place them, whose overrides may set it.
template <class T>
void requireField(hd::ValidationRules& rules, const char* rule, const std::string& type, const char* field,
                  const char* message) {
  rules.add(rule, [where = type + "." + field, field, message](hd::CheckedScene& scene) {
    if (scene.isPrefab()) return;
    for (const hd::CheckedObject& o : scene.objects())
      for (const T* c : o.components<T>())
        if (o.written(*c, field).is_null()) scene.report(o, where, message);
  });
}

// Go switches the chosen level on; one that is on from the start runs its tasks before Go, beside the
// level that Go starts.
void checkLevelsStartInactive(hd::CheckedScene& scene, const hd::CheckedObject& o, const GameManager& manager) {
  const nlohmann::json levels = o.written(manager, "Gamelevels");
  if (!levels.is_array()) return;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i].is_string()) continue;
    const hd::CheckedObject* level = scene.referenced(o, manager, "Gamelevels", levels[i].get<std::string>());
    if (level && level->object().activeSelf())
      scene.report(o, fmt::format("GameManager.Gamelevels[{}]", i),
                   fmt::format("'{}' is active when the scene starts: a level starts switched off, and Go switches it on",
                               level->path()));
  }
}

// A goal the player goes to: a trigger the level's task checks (a zone to reach, a thing to take, a
// place to put it down).
bool isGoal(const hd::CheckedObject& o) {
  const std::string& tag = o.object().tag();
  if (tag != "Task" && tag != "Collectable" && tag != "Drop") return false;
  for (const hd::Collider* c : o.components<hd::Collider>())
    if (c->isTrigger) return true;
  return false;
}

// The objects under `root` (itself included): depth-first order keeps a subtree together.
template <class Fn>
void forSubtree(const hd::CheckedScene& scene, const hd::CheckedObject& root, Fn fn) {
  const std::string prefix = root.path() + "/";
  bool inside = false;
  for (const hd::CheckedObject& o : scene.objects()) {
    if (&o == &root) inside = true;
    else if (inside && o.path().compare(0, prefix.size(), prefix) != 0) return;
    if (inside) fn(o);
  }
}

// The HUD points at the current goal through a marker switched on with the task's content; a task
// that sends the player somewhere without one leaves them searching.
void checkGoalsMarked(hd::CheckedScene& scene, const hd::CheckedObject& o, const LevelHandler& level) {
  const nlohmann::json tasks = o.written(level, "_LevelTask");
  if (!tasks.is_array()) return;
  for (size_t i = 0; i < tasks.size(); ++i) {
    const nlohmann::json& t = tasks[i];
    if (!t.is_object() || !t.contains("Tasks") || !t["Tasks"].is_string()) continue;
    const hd::CheckedObject* content = scene.referenced(o, level, "_LevelTask", t["Tasks"].get<std::string>());
    if (!content) continue;
    bool goal = false, marked = false;
    forSubtree(scene, *content, [&](const hd::CheckedObject& d) {
      goal = goal || isGoal(d);
      for (const hd::HudMarker* m : d.components<hd::HudMarker>()) marked = marked || m->enabled();
    });
    if (goal && !marked)
      scene.report(o, fmt::format("LevelHandler._LevelTask[{}].Tasks", i),
                   fmt::format("'{}' holds a goal to go to but no HudMarker: the HUD cannot point at it", content->path()));
  }
}

}  // namespace

void addCoreRules(hd::ValidationRules& rules) {
  rules.add("level tasks name the spawn points of what they place", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const LevelHandler* level : o.components<LevelHandler>()) {
        const nlohmann::json tasks = o.written(*level, "_LevelTask");
        if (!tasks.is_array()) continue;
        for (size_t i = 0; i < tasks.size(); ++i) {
          const nlohmann::json& t = tasks[i];
          if (!t.is_object() || !flag(t, "isController")) continue;
          auto need = [&](const char* field, const char* what) {
            if (!written(t, field))
              scene.report(o, fmt::format("LevelHandler._LevelTask[{}].{}", i, field),
                           fmt::format("{} needs its spawn point {}", what, field));
          };
          if (flag(t, "MomPlayer") || flag(t, "DadPlayer") || flag(t, "DogPlayer") || flag(t, "BabySitter"))
            need("_Position", "a task that controls a character");
          if (flag(t, "RccPlayer") && (flag(t, "RCC_car") || flag(t, "RCC_Ambulance")))
            need("_carPosition", "a task that places a vehicle");
          if (written(t, "FollowAI")) need("_FllowAIPosition", "a task with a follow character");
        }
      }
  });
  // TaskCount is -1 before the first task; below that, entering the first task would index the task
  // list before its start.
  rules.add("a level counts its tasks from -1", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const LevelHandler* level : o.components<LevelHandler>())
        if (level->TaskCount < -1)
          scene.report(o, "LevelHandler.TaskCount",
                       fmt::format("{} is below -1: a level starts at -1, before its first task", level->TaskCount));
  });
  rules.add("a task that sends the player somewhere marks its goal on the HUD", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const LevelHandler* level : o.components<LevelHandler>()) checkGoalsMarked(scene, o, *level);
  });
  rules.add("the manager's levels start inactive", [](hd::CheckedScene& scene) {
    if (scene.isPrefab()) return;  // left to the scenes that place it
    for (const hd::CheckedObject& o : scene.objects())
      for (const GameManager* manager : o.components<GameManager>()) checkLevelsStartInactive(scene, o, *manager);
  });
  // A level's tasks set the clock's time and start and stop it through _timer: without it the clock
  // stands still until an objective screen is closed, and then fails the level at once (0 seconds
  // left). A level without tasks completes as it starts and never needs the clock.
  rules.add("in a scene with a level clock, every level with tasks names it", [](hd::CheckedScene& scene) {
    if (scene.isPrefab()) return;
    bool hasClock = false;
    for (const hd::CheckedObject& o : scene.objects()) hasClock = hasClock || o.component<Timer>();
    if (!hasClock) return;
    for (const hd::CheckedObject& o : scene.objects())
      for (const LevelHandler* level : o.components<LevelHandler>())
        if (!level->_LevelTask.empty() && o.written(*level, "_timer").is_null())
          scene.report(o, "LevelHandler._timer", "the scene has a level clock: a level with tasks needs it to set and run its time");
  });
  // Without them every running frame of the clock (and every fade) is an error line, and the clock
  // never fails the level.
  requireField<Timer>(rules, "a Timer names its TimeText", "Timer", "TimeText",
                      "a Timer needs the Text it shows the time in");
  requireField<FadeInOut>(rules, "a FadeInOut names its graphic", "FadeInOut", "graphic",
                          "a FadeInOut needs the Image it tints");
  requireField<ZoneNotice>(rules, "a ZoneNotice names its Notice", "ZoneNotice", "Notice",
                           "a ZoneNotice needs the Notice it shows while a player is in its zone");
}

}  // namespace game
