// The level authoring rules over small scenes: a task's spawn points for what it places, the
// manager's levels switched off at the start, and the level clock named by every level.
#include "core/level_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_types.h"
#include "platform/platform_types.h"
#include "platform/scene_validator.h"
#include "scene_fixture.h"

namespace {

// The problems `addLevelRules` finds in `content`, as "FILE: OBJECT/PATH: FIELD: problem" lines.
std::vector<std::string> levelProblems(const scenetest::TempContent& content) {
  hd::registerPlatformTypes();
  game::registerGameTypes();
  hd::ValidationRules rules;
  game::addLevelRules(rules);
  std::vector<std::string> out;
  for (const hd::ValidationProblem& p : hd::validateContent(content.root(), rules).problems) out.push_back(p.text());
  return out;
}

// A scene with a clock, a spawn point "#spot" and a follow character "#kid", whose one level holds
// the single task `task` (a JSON object).
std::string sceneWithTask(const std::string& task) {
  return R"({ "scene": "Day", "objects": [
    { "id": "clock", "name": "Clock", "components": [ { "type": "Timer" } ] },
    { "id": "spot", "name": "Spot" },
    { "id": "kid", "name": "Kid", "active": false },
    { "name": "Level", "active": false, "components": [ { "type": "LevelHandler", "_timer": "#clock.Timer",
      "_LevelTask": [ { "TaskName": "first", "isController": true, "MomPlayer": true, "_Position": "#spot.transform" }, )" +
         task + R"( ] } ] } ] })";
}

struct TaskCase {
  const char* name;
  const char* task;
  const char* problem;  // the one problem expected at Level's second task, or "" for none
};

class TaskSpawnPoints : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TaskSpawnPoints, AreRequiredForWhatTheTaskPlaces) {
  scenetest::TempContent content;
  content.write("scenes/day.json", sceneWithTask(GetParam().task));
  std::vector<std::string> expected;
  if (*GetParam().problem) expected.push_back(std::string("scenes/day.json: Level: LevelHandler._LevelTask[1].") + GetParam().problem);
  EXPECT_EQ(levelProblems(content), expected);
}

const TaskCase kTaskCases[] = {
    {"CharacterWithItsSpawnPoint", R"({ "isController": true, "BabySitter": true, "_Position": "#spot.transform" })", ""},
    {"CharacterWithoutSpawnPoint", R"({ "isController": true, "DogPlayer": true })",
     "_Position: DogPlayer is set: the task needs the character's spawn point"},
    {"SpawnPointWrittenNull", R"({ "isController": true, "DadPlayer": true, "_Position": null })",
     "_Position: DadPlayer is set: the task needs the character's spawn point"},
    // The sequencer picks the mother first, so the message names her.
    {"TwoCharactersNameTheOnePlaced", R"({ "isController": true, "BabySitter": true, "MomPlayer": true })",
     "_Position: MomPlayer is set: the task needs the character's spawn point"},
    // Without isController the flags are ignored, and so is their spawn point.
    {"CharacterWithoutIsController", R"({ "MomPlayer": true, "RccPlayer": true, "RCC_car": true })", ""},
    {"CarWithoutSpawnPoint", R"({ "isController": true, "RccPlayer": true, "RCC_car": true })",
     "_carPosition: RCC_car is set: the task needs the vehicle's spawn point"},
    {"AmbulanceWithoutSpawnPoint", R"({ "isController": true, "RccPlayer": true, "RCC_Ambulance": true })",
     "_carPosition: RCC_Ambulance is set: the task needs the vehicle's spawn point"},
    {"VehicleWithItsSpawnPoint", R"({ "isController": true, "RccPlayer": true, "RCC_car": true, "_carPosition": "#spot.transform" })", ""},
    // RccPlayer alone places no vehicle, and a vehicle flag without RccPlayer is ignored.
    {"RccPlayerWithoutVehicle", R"({ "isController": true, "RccPlayer": true })", ""},
    {"VehicleWithoutRccPlayer", R"({ "isController": true, "RCC_Ambulance": true })", ""},
    {"FollowerWithoutPlace", R"({ "isController": true, "FollowAI": "#kid" })",
     "_FllowAIPosition: FollowAI is set: the task needs the follow character's place"},
    {"FollowerWithoutPlaceNorIsController", R"({ "FollowAI": "#kid", "NewObjective": true })",
     "_FllowAIPosition: FollowAI is set: the task needs the follow character's place"},
    {"FollowerWithItsPlace", R"({ "isController": true, "FollowAI": "#kid", "_FllowAIPosition": "#spot.transform" })", ""},
    {"NoFollowerWrittenNull", R"({ "isController": true, "FollowAI": null })", ""},
};

INSTANTIATE_TEST_SUITE_P(LevelRules, TaskSpawnPoints, ::testing::ValuesIn(kTaskCases),
                         [](const ::testing::TestParamInfo<TaskCase>& info) { return std::string(info.param.name); });

// Each missing spawn point of a task is its own problem, in the order of the task's fields.
TEST(LevelRules, ATaskMissingEverySpawnPointHasAProblemForEach) {
  scenetest::TempContent content;
  content.write("scenes/day.json",
                sceneWithTask(R"({ "isController": true, "RccPlayer": true, "RCC_car": true, "MomPlayer": true, "FollowAI": "#kid" })"));
  EXPECT_EQ(levelProblems(content),
            (std::vector<std::string>{
                "scenes/day.json: Level: LevelHandler._LevelTask[1]._Position: MomPlayer is set: the task needs the character's spawn point",
                "scenes/day.json: Level: LevelHandler._LevelTask[1]._carPosition: RCC_car is set: the task needs the vehicle's spawn point",
                "scenes/day.json: Level: LevelHandler._LevelTask[1]._FllowAIPosition: FollowAI is set: the task needs the follow character's place",
            }));
}

// The manager's levels: one written active, in the scene or in an included level file, is reported at
// its entry; the inactive one is not. A level object under an inactive parent counts by its own flag.
TEST(LevelRules, EveryLevelOfTheManagerStartsSwitchedOff) {
  scenetest::TempContent content;
  content.write("scenes/day.json", R"({ "scene": "Day", "objects": [
    { "name": "Manager", "components": [ { "type": "GameManager",
      "Gamelevels": ["#zero.LevelHandler", "#one.LevelHandler", "#two.LevelHandler"] } ] },
    { "id": "zero", "name": "Morning", "active": false, "components": [ { "type": "LevelHandler" } ] },
    { "name": "Levels", "children": [ { "id": "one", "name": "Noon", "components": [ { "type": "LevelHandler" } ] } ] } ],
    "include": ["scenes/levels/two.json"] })");
  content.write("scenes/levels/two.json",
                R"({ "objects": [ { "id": "two", "name": "Evening", "components": [ { "type": "LevelHandler" } ] } ] })");
  EXPECT_EQ(levelProblems(content),
            (std::vector<std::string>{
                "scenes/day.json: Manager: GameManager.Gamelevels[1]: 'Levels/Noon' is active when the scene starts: a level starts switched off, and Go switches it on",
                "scenes/day.json: Manager: GameManager.Gamelevels[2]: 'Evening' is active when the scene starts: a level starts switched off, and Go switches it on",
            }));
}

// A level with tasks that does not name the clock never sets nor runs it; without a clock in the
// scene there is nothing to name, and a level without tasks completes before it would need one.
TEST(LevelRules, InASceneWithALevelClockEveryLevelWithTasksNamesIt) {
  const std::string untimed = R"({ "name": "Untimed", "active": false, "components": [ { "type": "LevelHandler",
    "_LevelTask": [ { "TaskName": "wait" } ] } ] },
    { "name": "Empty", "active": false, "components": [ { "type": "LevelHandler" } ] })";
  scenetest::TempContent content;
  content.write("scenes/clocked.json", R"({ "scene": "Clocked", "objects": [
    { "id": "clock", "name": "Clock", "components": [ { "type": "Timer" } ] },
    { "name": "Timed", "active": false, "components": [ { "type": "LevelHandler", "_timer": "#clock.Timer" } ] }, )" +
                                           untimed + "] }");
  content.write("scenes/free.json", R"({ "scene": "Free", "objects": [ )" + untimed + "] }");
  EXPECT_EQ(levelProblems(content),
            (std::vector<std::string>{
                "scenes/clocked.json: Untimed: LevelHandler._timer: the scene has a level clock: a level with tasks needs it to set and run its time"}));
}

// A prefab is judged where a scene places it, with that scene's overrides: the prefab's own check
// leaves its levels alone.
TEST(LevelRules, APrefabsLevelsAreCheckedInTheScenesThatPlaceIt) {
  scenetest::TempContent content;
  content.write("prefabs/level.json", R"({ "id": "l", "name": "Level", "active": false, "components": [
    { "type": "LevelHandler", "_LevelTask": [ { "isController": true, "DogPlayer": true } ] } ] })");
  content.write("scenes/day.json", R"({ "scene": "Day", "objects": [
    { "id": "spot", "name": "Spot" },
    { "prefab": "prefabs/level.json", "name": "Bare" },
    { "prefab": "prefabs/level.json", "name": "Placed", "override": { "l.LevelHandler": {
      "_LevelTask": [ { "isController": true, "DogPlayer": true, "_Position": "#spot.transform" } ] } } } ] })");
  EXPECT_EQ(levelProblems(content),
            (std::vector<std::string>{
                "prefabs/level.json: Bare: LevelHandler._LevelTask[0]._Position: DogPlayer is set: the task needs the character's spawn point"}));
}

}  // namespace
