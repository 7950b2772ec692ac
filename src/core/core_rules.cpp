#include "core/core_rules.h"

#include <fmt/format.h>

#include <string>

#include "core/fade_in_out.h"
#include "core/level_handler.h"
#include "core/timer.h"
#include "platform/scene_validator.h"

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
  // Without them every running frame of the clock (and every fade) is an error line, and the clock
  // never fails the level.
  requireField<Timer>(rules, "a Timer names its TimeText", "Timer", "TimeText",
                      "a Timer needs the Text it shows the time in");
  requireField<FadeInOut>(rules, "a FadeInOut names its graphic", "FadeInOut", "graphic",
                          "a FadeInOut needs the Image it tints");
}

}  // namespace game
