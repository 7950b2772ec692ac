#include "core/level_rules.h"

#include <fmt/format.h>

#include <string>

#include "core/game_manager.h"
#include "core/level_handler.h"
#include "core/timer.h"

namespace game {
namespace {

// Whether a task record, as the file writes it, leaves the reference `field` out or sets it to null.
bool leftOut(const nlohmann::json& task, const char* field) {
  return !task.is_object() || !task.contains(field) || task[field].is_null();
}

// The character flag the sequencer acts on, in the order it tests them; null when none is set.
const char* characterFlag(const LevelTask& t) {
  if (t.MomPlayer) return "MomPlayer";
  if (t.DadPlayer) return "DadPlayer";
  if (t.DogPlayer) return "DogPlayer";
  if (t.BabySitter) return "BabySitter";
  return nullptr;
}

// The vehicle flag the sequencer acts on; null when it places no vehicle.
const char* vehicleFlag(const LevelTask& t) {
  if (!t.RccPlayer) return nullptr;
  if (t.RCC_car) return "RCC_car";
  if (t.RCC_Ambulance) return "RCC_Ambulance";
  return nullptr;
}

// The spawn points of each task: a character or vehicle flag counts only with isController, as the
// sequencer reads them; a follow character needs its place whenever it is set, since getting out of
// the car puts it there again.
void checkSpawnPoints(hd::CheckedScene& scene, const hd::CheckedObject& o, const LevelHandler& level) {
  const nlohmann::json written = o.written(level, "_LevelTask");
  for (size_t i = 0; i < level._LevelTask.size(); ++i) {
    const LevelTask& t = level._LevelTask[i];
    const nlohmann::json task = written.is_array() && i < written.size() ? written[i] : nlohmann::json();
    const std::string at = fmt::format("LevelHandler._LevelTask[{}].", i);
    if (t.isController) {
      if (const char* flag = characterFlag(t); flag && leftOut(task, "_Position"))
        scene.report(o, at + "_Position", fmt::format("{} is set: the task needs the character's spawn point", flag));
      if (const char* flag = vehicleFlag(t); flag && leftOut(task, "_carPosition"))
        scene.report(o, at + "_carPosition", fmt::format("{} is set: the task needs the vehicle's spawn point", flag));
    }
    if (!leftOut(task, "FollowAI") && leftOut(task, "_FllowAIPosition"))
      scene.report(o, at + "_FllowAIPosition", "FollowAI is set: the task needs the follow character's place");
  }
}

// Go switches the chosen level on; one that is on from the start runs its tasks before Go, and
// another level's at the same time.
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

}  // namespace

void addLevelRules(hd::ValidationRules& rules) {
  rules.add("a task names the spawn points of what it places", [](hd::CheckedScene& scene) {
    if (scene.isPrefab()) return;  // left to the scenes that place it, whose overrides may set them
    for (const hd::CheckedObject& o : scene.objects())
      for (const LevelHandler* level : o.components<LevelHandler>()) checkSpawnPoints(scene, o, *level);
  });
  rules.add("the manager's levels start inactive", [](hd::CheckedScene& scene) {
    if (scene.isPrefab()) return;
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
}

}  // namespace game
