// The validator's rules for levels: every flag that places a character, a vehicle or a follow
// character needs its spawn point, and flags that the level ignores need none; the manager's levels
// start switched off; in a scene with a level clock, every level with tasks names it; a task whose
// content holds a goal to go to marks it on the HUD.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../scene_fixture.h"
#include "core/core_rules.h"
#include "core/game_types.h"
#include "platform/core/platform_types.h"
#include "platform/scene/scene_validator.h"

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

// The problems the level rules find in `content`, as "FILE: OBJECT/PATH: FIELD: problem" lines.
std::vector<std::string> coreProblems(const scenetest::TempContent& content) {
  game::registerGameTypes();
  hd::ValidationRules rules;
  game::addCoreRules(rules);
  std::vector<std::string> got;
  for (const auto& p : hd::validateContent(content.root(), rules).problems) got.push_back(p.text());
  return got;
}

// A level written active, in the scene or in an included level file, is reported at its entry; the
// inactive one is not. A level under a parent counts by its own flag, and a prefab is judged where a
// scene places it.
TEST(CoreRules, EveryLevelOfTheManagerStartsSwitchedOff) {
  scenetest::TempContent content;
  content.write("scenes/day.json", R"({ "scene": "Day", "objects": [
    { "name": "Manager", "components": [ { "type": "GameManager",
      "Gamelevels": ["#zero.LevelHandler", "#one.LevelHandler", "#two.LevelHandler"] } ] },
    { "id": "zero", "name": "Morning", "active": false, "components": [ { "type": "LevelHandler" } ] },
    { "name": "Levels", "children": [ { "id": "one", "name": "Noon", "components": [ { "type": "LevelHandler" } ] } ] } ],
    "include": ["scenes/levels/two.json"] })");
  content.write("scenes/levels/two.json",
                R"({ "objects": [ { "id": "two", "name": "Evening", "components": [ { "type": "LevelHandler" } ] } ] })");
  content.write("prefabs/flow.json", R"({ "name": "Flow", "children": [
    { "name": "Manager", "components": [ { "type": "GameManager", "Gamelevels": ["#l.LevelHandler"] } ] },
    { "id": "l", "name": "Level", "components": [ { "type": "LevelHandler" } ] } ] })");
  content.write("scenes/placed.json", R"({ "scene": "Placed", "objects": [ { "prefab": "prefabs/flow.json" } ] })");
  EXPECT_EQ(coreProblems(content),
            (std::vector<std::string>{
                "prefabs/flow.json: Flow/Manager: GameManager.Gamelevels[0]: 'Flow/Level' is active when the scene starts: a level starts switched off, and Go switches it on",
                "scenes/day.json: Manager: GameManager.Gamelevels[1]: 'Levels/Noon' is active when the scene starts: a level starts switched off, and Go switches it on",
                "scenes/day.json: Manager: GameManager.Gamelevels[2]: 'Evening' is active when the scene starts: a level starts switched off, and Go switches it on",
            }));
}

// A level with tasks that does not name the clock never sets nor runs it; without a clock in the
// scene there is nothing to name, and a level without tasks completes before it would need one.
TEST(CoreRules, InASceneWithALevelClockEveryLevelWithTasksNamesIt) {
  const std::string untimed = R"({ "name": "Untimed", "active": false, "components": [ { "type": "LevelHandler",
    "_LevelTask": [ { "TaskName": "wait" } ] } ] },
    { "name": "Empty", "active": false, "components": [ { "type": "LevelHandler" } ] })";
  scenetest::TempContent content;
  content.write("scenes/clocked.json", R"({ "scene": "Clocked", "objects": [
    { "id": "clock", "name": "Clock", "components": [ { "type": "Timer" } ] },
    { "name": "Timed", "active": false, "components": [ { "type": "LevelHandler", "_timer": "#clock.Timer",
      "_LevelTask": [ { "TaskName": "wait" } ] } ] }, )" +
                                           untimed + "] }");
  content.write("scenes/free.json", R"({ "scene": "Free", "objects": [ )" + untimed + "] }");
  std::vector<std::string> got;
  for (const std::string& p : coreProblems(content))
    if (p.find("_timer") != std::string::npos) got.push_back(p);  // the clock's own TimeText is the clock rule's matter
  EXPECT_EQ(got, (std::vector<std::string>{"scenes/clocked.json: Untimed: LevelHandler._timer: the scene has a level "
                                           "clock: a level with tasks needs it to set and run its time"}));
}

// Below -1 the first task's index lies before the task list; -1 and any count from 0 are the level's own.
TEST(CoreRules, ALevelCountsItsTasksFromMinusOne) {
  scenetest::TempContent content;
  content.write("scenes/counts.json", R"({ "scene": "Counts", "objects": [
    { "name": "Default", "active": false, "components": [ { "type": "LevelHandler" } ] },
    { "name": "Started", "active": false, "components": [ { "type": "LevelHandler", "TaskCount": -1 } ] },
    { "name": "Done", "active": false, "components": [ { "type": "LevelHandler", "TaskCount": 3 } ] },
    { "name": "Before", "active": false, "components": [ { "type": "LevelHandler", "TaskCount": -2 } ] } ] })");
  EXPECT_EQ(coreProblems(content),
            (std::vector<std::string>{"scenes/counts.json: Before: LevelHandler.TaskCount: -2 is below -1: a level "
                                      "starts at -1, before its first task"}));
}

// A zone to reach, a thing to take and a place to put it (trigger colliders tagged Task, Collectable,
// Drop) each need a HUD marker somewhere in the task's content; a marker on a child counts, a disabled
// one does not, and a task with no goal (a talk) or a tag on a solid collider needs none.
TEST(CoreRules, ATaskThatSendsThePlayerSomewhereMarksItsGoalOnTheHud) {
  hd::registerPlatformTypes();
  scenetest::TempContent content;
  content.write("scenes/goals.json", R"({ "scene": "Goals", "objects": [
    { "name": "Level", "active": false, "components": [ { "type": "LevelHandler", "_LevelTask": [
      { "Tasks": "#marked" }, { "Tasks": "#unmarked" }, { "Tasks": "#markedChild" }, { "Tasks": "#disabled" },
      { "Tasks": "#talk" }, { "Tasks": "#solid" }, { "Tasks": "#drop" } ] } ],
      "children": [
      { "id": "marked", "name": "Marked", "children": [ { "name": "Door", "tag": "Task", "components": [
          { "type": "BoxCollider", "isTrigger": true }, { "type": "HudMarker" } ] } ] },
      { "id": "unmarked", "name": "Unmarked", "children": [ { "name": "Fridge", "tag": "Collectable", "components": [
          { "type": "BoxCollider", "isTrigger": true } ] } ] },
      { "id": "markedChild", "name": "MarkedChild", "children": [ { "name": "Box", "tag": "Task", "components": [
          { "type": "BoxCollider", "isTrigger": true } ], "children": [ { "name": "Pin", "components": [ { "type": "HudMarker" } ] } ] } ] },
      { "id": "disabled", "name": "Disabled", "children": [ { "name": "Gate", "tag": "Task", "components": [
          { "type": "BoxCollider", "isTrigger": true }, { "type": "HudMarker", "enabled": false } ] } ] },
      { "id": "talk", "name": "Talk", "children": [ { "name": "Seat" } ] },
      { "id": "solid", "name": "Solid", "children": [ { "name": "Wall", "tag": "Task", "components": [ { "type": "BoxCollider" } ] } ] },
      { "id": "drop", "name": "Drop", "children": [ { "name": "Table", "tag": "Drop", "components": [
          { "type": "BoxCollider", "isTrigger": true } ] } ] } ] },
    { "name": "After", "children": [ { "name": "Stray", "components": [ { "type": "HudMarker" } ] } ] } ] })");
  std::vector<std::string> got;
  for (const std::string& p : coreProblems(content))
    if (p.find("HudMarker") != std::string::npos) got.push_back(p);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "scenes/goals.json: Level: LevelHandler._LevelTask[1].Tasks: 'Level/Unmarked' holds a goal to go "
                     "to but no HudMarker: the HUD cannot point at it",
                     "scenes/goals.json: Level: LevelHandler._LevelTask[3].Tasks: 'Level/Disabled' holds a goal to go "
                     "to but no HudMarker: the HUD cannot point at it",
                     "scenes/goals.json: Level: LevelHandler._LevelTask[6].Tasks: 'Level/Drop' holds a goal to go to "
                     "but no HudMarker: the HUD cannot point at it",
                 }));
}

}  // namespace
