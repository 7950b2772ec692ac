// The validator's rule for level tasks: every flag that places a character, a vehicle or a follow
// character needs its spawn point, and flags that the level ignores need none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene_fixture.h"
#include "core/core_rules.h"
#include "core/game_types.h"
#include "platform/scene_validator.h"

namespace {

TEST(CoreRules, ATaskNeedsTheSpawnPointOfWhatItPlaces) {
  game::registerGameTypes();
  scenetest::TempContent content;
  content.write("scenes/levels.json", R"({ "scene": "Levels", "objects": [
    { "id": "spot", "name": "Spot" },
    { "id": "pal", "name": "Pal" },
    { "name": "Level", "components": [ { "type": "LevelHandler", "_LevelTask": [
      { "isController": true, "MomPlayer": true, "_Position": "#spot.transform" },
      { "isController": true, "DogPlayer": true },
      { "isController": true, "RccPlayer": true, "RCC_Ambulance": true, "_Position": "#spot" },
      { "isController": true, "FollowAI": "#pal", "_FllowAIPosition": null },
      { "isController": true, "RccPlayer": true },
      { "MomPlayer": true, "RCC_car": true, "FollowAI": "#pal", "NewObjective": true },
      { "isController": true, "RCC_car": true }
    ] } ] } ] })");
  hd::ValidationRules rules;
  game::addCoreRules(rules);
  std::vector<std::string> got;
  for (const auto& p : hd::validateContent(content.root(), rules).problems) got.push_back(p.text());
  EXPECT_EQ(got, (std::vector<std::string>{
                     "scenes/levels.json: Level: LevelHandler._LevelTask[1]._Position: a task that controls a "
                     "character needs its spawn point _Position",
                     "scenes/levels.json: Level: LevelHandler._LevelTask[2]._carPosition: a task that places a "
                     "vehicle needs its spawn point _carPosition",
                     "scenes/levels.json: Level: LevelHandler._LevelTask[3]._FllowAIPosition: a task with a follow "
                     "character needs its spawn point _FllowAIPosition",
                 }));
}

}  // namespace
