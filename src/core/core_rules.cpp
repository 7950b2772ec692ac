#include "core/core_rules.h"

#include <fmt/format.h>

#include <string>

#include "core/level_handler.h"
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
}

}  // namespace game
