// The content validator: every problem of every scene and prefab listed with file, object path and
// field, in file order; authoring rules over built scenes.
#include "platform/scene/scene_validator.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <stdexcept>

#include "scene_fixture.h"

using namespace scenetest;
using hd::ValidationProblem;

namespace hd {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// ValidationProblem. A failed list comparison then prints each problem's text.
void PrintTo(const ValidationProblem& p, std::ostream* os) { *os << p.text(); }
}  // namespace hd

namespace {

using Problems = std::vector<ValidationProblem>;

// A scene "Bad" whose object Room/Shelf holds `components` (a JSON list), beside a lamp "#l".
std::string shelfWith(const std::string& components) {
  // The argument is pasted in as raw text, so a case can hand over components with any fault. The
  // lamp with id "l" gives "#l.FxLamp" something to resolve to, which leaves the pasted part as
  // the only source of problems.
  return R"({ "scene": "Bad", "objects": [
    { "id": "l", "name": "L", "components": [ { "type": "FxLamp" } ] },
    { "name": "Room", "children": [ { "id": "sw", "name": "Shelf", "components": )" +
         components + " } ] } ] }";
}

// The list must bring its own square brackets; it is pasted in unchecked.
std::string objects(const std::string& list) { return R"({ "scene": "Bad", "objects": )" + list + " }"; }

// Runs the validator on a temporary folder. By default no authoring rules apply, so only load
// problems can appear.
hd::ValidationReport validate(const TempContent& content, const hd::ValidationRules& rules = {}, hd::SceneLoadLimits limits = {}) {
  // The Fx component types must be registered before the check, or valid content would be reported
  // as having unknown types.
  registerFixtureTypes();
  return hd::validateContent(content.root(), rules, limits);
}

TEST(Validator, ACleanContentFolderHasNoProblems) {
  TempContent content;
  content.write("scenes/main.json", R"({ "scene": "Main",
    "objects": [
      { "id": "l", "name": "Lamp", "tag": "Light", "components": [ { "type": "FxLamp", "watts": 60 } ] },
      { "name": "Switch", "components": [ { "type": "FxSwitch", "lamp": "#l.FxLamp", "target": "#door1",
                                            "onPress": [ { "call": "#l.FxLamp/SetWatts", "arg": 10 } ] } ] },
      { "prefab": "prefabs/door.json", "id": "door1", "override": { "leaf.FxDoor": { "direction": -1 } } }
    ],
    "include": ["scenes/level_one.json"] })");
  // A level file kept in scenes/ without a name is fine while a scene includes it.
  content.write("scenes/level_one.json", R"({ "objects": [ { "name": "Floor", "components": [ { "type": "FxLamp" } ] } ] })");
  // With main.json this makes the expected 2 scenes. The nameless level file is reached through an
  // include and isn't counted as a scene.
  content.write("scenes/menu.json", R"({ "scene": "Menu" })");
  content.write("prefabs/door.json",
                R"({ "name": "Door", "children": [ { "id": "leaf", "name": "Leaf", "components": [ { "type": "FxDoor", "leaf": "#leaf" } ] } ] })");
  // Not a JSON file, so it must be neither parsed nor counted: the report expects 1 prefab and no
  // problem.
  content.write("prefabs/notes.txt", "not a prefab");

  hd::ValidationReport report = validate(content);
  EXPECT_EQ(report.problems, Problems{});
  EXPECT_EQ(report.scenes, 2u);
  EXPECT_EQ(report.prefabs, 1u);
}

// One row of the table below. Rows are filled by position, so the order of the fields matters, and
// a row that sets danglingLink has to give limits as well, if only as {}.
struct BrokenCase {
  const char* what;
  // Being a map, it writes the files in path order, whatever order a row lists them in.
  std::map<std::string, std::string> files;  // content-relative path -> text
  // The complete list in report order: an extra, missing or reordered problem fails the case.
  Problems expected;
  hd::SceneLoadLimits limits = {};
  // The row must also write a file into the link's folder, because creating a link doesn't create
  // its parent folder.
  const char* danglingLink = nullptr;  // a path made a symbolic link to a file that doesn't exist
};

// Names a failing row by its description; without it GoogleTest would have no readable form for
// the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

// Starts from the default limits and changes two of them. The size default, 8u << 20, is 8,388,608
// bytes, so a case that is about the object count doesn't trip over file size.
hd::SceneLoadLimits limitsWith(size_t maxObjects, uintmax_t maxFileBytes = 8u << 20) {
  hd::SceneLoadLimits l;
  l.maxObjects = maxObjects;
  l.maxFileBytes = maxFileBytes;
  return l;
}

// In the nesting case, 29 characters stand before the first '['. The outer object is level 1 and
// the first bracket level 2, so the 64th bracket opens level 65, at column 29 + 64 = 93. The 70
// closing brackets keep the text balanced, so depth is its only fault.
std::vector<BrokenCase> brokenCases() {
  // In the object cap case the limit is 2, so the third object, objects[2], is reported, and the
  // wrong tag of "D" after it must not be. In the size case big.json has 2 + 200 = 202 bytes
  // against a limit of 100, while bad.json itself stays below that limit and can still be read.
  return {
      {"malformed JSON",
       {{"scenes/bad.json", "{ \"scene\": \"Bad\",\n  \"objects\": [ { \"name\": \"A\",, } ] }"}},
       {{"scenes/bad.json", "", "",
         "parse error at line 2, column 30: syntax error while parsing object key - unexpected ','; expected string literal"}}},
      {"unknown type",
       {{"scenes/bad.json", shelfWith(R"([ { "type": "FxNope" } ])")}},
       {{"scenes/bad.json", "Room/Shelf", "components[0]", "unknown type 'FxNope'"}}},
      {"unknown field",
       {{"scenes/bad.json", shelfWith(R"([ { "type": "FxDoor", "dir": 1 } ])")}},
       {{"scenes/bad.json", "Room/Shelf", "FxDoor.dir", "unknown field (FxDoor has: direction, opener, leaf)"}}},
      {"wrong value type",
       {{"scenes/bad.json", shelfWith(R"([ { "type": "FxLamp", "watts": "many" } ])")}},
       {{"scenes/bad.json", "Room/Shelf", "FxLamp.watts", "expected an integer, got the string \"many\""}}},
      {"reference to nothing",
       {{"scenes/bad.json", shelfWith(R"([ { "type": "FxSwitch", "lamps": ["#l.FxLamp", "#x.FxLamp"] } ])")}},
       {{"scenes/bad.json", "Room/Shelf", "FxSwitch.lamps[1]", "'#x.FxLamp' names no object: there is no id 'x' here"}}},
      {"duplicate id",
       {{"scenes/bad.json", objects(R"([ { "id": "x", "name": "First" }, { "id": "x", "name": "Second" } ])")}},
       {{"scenes/bad.json", "Second", "id", "duplicate id 'x': 'First' has it already"}}},
      {"two objects of one name with the same fault: each is listed",
       {{"scenes/bad.json", objects(R"([ { "name": "Crate", "layer": 40 }, { "name": "Crate", "layer": 40 } ])")}},
       {{"scenes/bad.json", "Crate", "layer", "layers are 0-31, got 40"},
        {"scenes/bad.json", "Crate", "layer", "layers are 0-31, got 40"}}},
      {"include cycle",
       {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/a.json"] })"},
        {"levels/a.json", R"({ "include": ["levels/b.json"] })"},
        {"levels/b.json", R"({ "include": ["levels/a.json"] })"}},
       {{"levels/b.json", "", "include[0]", "include cycle: levels/a.json -> levels/b.json -> levels/a.json"}}},
      {"path outside the content folder",
       {{"scenes/bad.json", objects(R"([ { "prefab": "../door.json", "name": "Out" } ])")}},
       {{"scenes/bad.json", "Out", "prefab",
         "'../door.json' contains \"..\"; paths in scene files stay inside the content folder"}}},
      {"two scene files of one name",
       {{"scenes/a.json", R"({ "scene": "Twin" })"}, {"scenes/b.json", R"({ "scene": "Twin" })"}},
       {{"scenes/a.json", "", "scene", "'Twin' is also the name of scenes/b.json: loading 'Twin' fails while 2 files have it"},
        {"scenes/b.json", "", "scene", "'Twin' is also the name of scenes/a.json: loading 'Twin' fails while 2 files have it"}}},
      {"nesting deeper than the cap",
       {{"scenes/bad.json", R"({ "scene": "Bad", "objects": )" + std::string(70, '[') + std::string(70, ']') + "}"}},
       {{"scenes/bad.json", "", "", "nesting deeper than 64 levels at line 1, column 93"}}},
      {"more objects than the cap: reported once, and the plan ends",
       {{"scenes/bad.json", objects(R"([ { "name": "A" }, { "name": "B" }, { "name": "C" }, { "name": "D", "tag": 5 } ])")}},
       {{"scenes/bad.json", "", "objects[2]", "more than 2 objects in one load"}},
       limitsWith(2)},
      {"included file over the size cap",
       {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/big.json"] })"},
        {"levels/big.json", "{}" + std::string(200, ' ')}},
       {{"scenes/bad.json", "", "include[0]", "levels/big.json: the file is 202 bytes, over the limit of 100 bytes"}},
       limitsWith(100, 100)},
      {"a scene file that can't be read",
       {{"scenes/good.json", R"({ "scene": "Good" })"}},
       {{"scenes/gone.json", "", "", "no such file in the content folder"}},
       {},
       "scenes/gone.json"},
      {"a file in scenes/ without a name that no scene includes",
       {{"scenes/good.json", R"({ "scene": "Good" })"}, {"scenes/stray.json", R"({ "objects": [] })"}},
       {{"scenes/stray.json", "", "", "no \"scene\" name, and no scene includes it: it is never loaded"}}},
      {"a content folder without scenes/",
       {{"prefabs/door.json", R"({ "name": "Door" })"}},
       {{"scenes", "", "", "no such folder in the content folder (scenes are the *.json files under scenes/)"}}},
      {"a prefab no scene uses, checked as it would be instantiated",
       {{"scenes/good.json", R"({ "scene": "Good" })"},
        {"prefabs/lamp.json", R"({ "name": "Lamp", "components": [ { "type": "FxSwitch", "target": "#elsewhere" } ] })"}},
       {{"prefabs/lamp.json", "Lamp", "FxSwitch.target", "'#elsewhere' names no object: there is no id 'elsewhere' here"}}},
  };
}

// Adds nothing of its own; it ties the row type to the TEST_P below, and each row gets a fresh
// instance.
class BrokenContent : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsListedWithFileObjectPathAndField) {
  const BrokenCase& c = GetParam();
  TempContent content;
  for (auto& [path, text] : c.files) content.write(path, text);
  // Comes after the writes, which create scenes/. The target nowhere.json is written by no row, so
  // the folder lists the link's name but opening it fails.
  if (c.danglingLink) std::filesystem::create_symlink(content.root() / "scenes/nowhere.json", content.root() / c.danglingLink);
  EXPECT_EQ(validate(content, {}, c.limits).problems, c.expected);
}

// GoogleTest wants test names of letters and digits, so other characters are dropped and the next
// letter or digit after them is capitalised: "unknown type" becomes UnknownType. Names must be
// unique within the suite, so two descriptions may not differ in punctuation, spacing or such
// capitals alone.
std::string caseName(const ::testing::TestParamInfo<BrokenCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.what; *p; ++p) {
    // The character functions are undefined for negative values, which a plain char can hold.
    unsigned char ch = static_cast<unsigned char>(*p);
    if (std::isalnum(ch)) {
      // Digits go through toupper unchanged, so a digit after a gap uses up the pending capital.
      name += upper ? static_cast<char>(std::toupper(ch)) : static_cast<char>(ch);
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Validator, BrokenContent, ::testing::ValuesIn(brokenCases()), caseName);

// One scene with problems of every stage in several objects and its includes, a second scene, and a
// level file they both include.
void writeManyProblems(const TempContent& content) {
  // In the tint only the first channel, 2, is out of range, so one problem is expected for it, at
  // tint[0]. The file levels/missing.json is deliberately never written.
  content.write("scenes/a.json", R"({ "scene": "A",
    "objects": [
      { "id": "l", "name": "Lamp", "components": [ { "type": "FxLamp", "watts": "many", "tint": [2, 0, 0] } ] },
      { "name": "Shelf", "colour": 1, "components": [ { "type": "FxLamp", "wats": 3 }, { "type": "FxNope" } ],
        "children": [ { "name": "Box", "layer": 40, "components": [ { "type": "FxDoor", "direction": 1.5 } ] } ] },
      { "name": "Switch", "components": [ { "type": "FxSwitch", "lamp": "#ghost.FxLamp", "target": "#l" } ] }
    ],
    "include": ["levels/missing.json", "levels/shared.json"] })");
  // Uses the id "l" again, as scene A does. No duplicate is expected, because the two scenes don't
  // include each other.
  content.write("scenes/b.json", R"({ "scene": "B", "objects": [ { "id": "l", "name": "Other", "active": "yes" } ],
    "include": ["levels/shared.json"] })");
  // The number 1 stands where a bool belongs, and it isn't converted.
  content.write("levels/shared.json", R"({ "objects": [ { "name": "Shared", "components": [ { "type": "FxLamp", "on": 1 } ] } ] })");
}

// The order has several levels: files by path, so levels/ comes before scenes/, then the objects
// as written, and the file's includes last. A parent comes before its children, as Shelf does
// before Shelf/Box. Within Lamp, tint is listed before watts although the file writes them the
// other way round.
TEST(Validator, ListsEveryProblemInFileOrderWhicheverStageFindsIt) {
  TempContent content;
  writeManyProblems(content);
  // The level both scenes include is listed once; within a file, problems follow its objects even
  // where a later object's problem is found by an earlier stage.
  Problems expected = {
      {"levels/shared.json", "Shared", "FxLamp.on", "expected a bool, got the number 1"},
      {"scenes/a.json", "Lamp", "FxLamp.tint[0]", "colour channels are 0-1, got 2"},
      {"scenes/a.json", "Lamp", "FxLamp.watts", "expected an integer, got the string \"many\""},
      {"scenes/a.json", "Shelf", "colour",
       "unknown key (an object has id, name, tag, layer, active, transform, components, children)"},
      {"scenes/a.json", "Shelf", "FxLamp.wats",
       "unknown field (FxLamp has: on, watts, brightness, label, tint, mood, size, levels)"},
      {"scenes/a.json", "Shelf", "components[1]", "unknown type 'FxNope'"},
      {"scenes/a.json", "Shelf/Box", "layer", "layers are 0-31, got 40"},
      {"scenes/a.json", "Shelf/Box", "FxDoor.direction", "expected an integer, got the number 1.5"},
      {"scenes/a.json", "Switch", "FxSwitch.lamp", "'#ghost.FxLamp' names no object: there is no id 'ghost' here"},
      {"scenes/a.json", "", "include[0]", "levels/missing.json: no such file in the content folder"},
      {"scenes/b.json", "Other", "active", "expected a bool, got the string \"yes\""},
  };
  hd::ValidationReport report = validate(content);
  EXPECT_EQ(report.problems, expected);
  // The three are levels/shared.json, scenes/a.json and scenes/b.json. The absent level file is
  // reported at the include that names it, so it adds no fourth.
  EXPECT_EQ(report.filesWithProblems(), 3u);
}

// The message expected here is about Shelf, although Lamp stands earlier in the file with two
// faults: a game load stops at the first problem it finds, which needn't be the first in the
// validator's sorted list.
TEST(Validator, TheGameLoadOfTheSameSceneStopsAtTheFirstProblemWithOneMessage) {
  SceneEngine s;
  writeManyProblems(s.content);
  s.content.write("scenes/good.json", R"({ "scene": "Good", "objects": [ { "name": "Keeper" } ] })");
  // A scene has to be running first, so that the failed load has something to leave untouched.
  // Without it the checks at the end would mean nothing, hence the ASSERT.
  ASSERT_TRUE(s.engine.scenes().loadNow("Good"));

  EXPECT_FALSE(s.engine.scenes().loadNow("A"));
  EXPECT_EQ(s.errors(), std::vector<std::string>{"Scene 'A' couldn't be loaded: scenes/a.json: Shelf: colour: unknown key (an "
                                                 "object has id, name, tag, layer, active, transform, components, children)"});
  EXPECT_EQ(s.engine.scenes().activeSceneName(), "Good");
  EXPECT_TRUE(s.engine.find("Keeper"));
}

// The faulty prefab is reached three times, as B1, as B2 and as Inner inside the pair, yet one
// problem is expected, with the prefab's own file and its own object name "Broken" and not an
// instance's name.
TEST(Validator, AProblemInsideAPrefabIsListedOnceHoweverManyInstancesUseIt) {
  TempContent content;
  content.write("prefabs/broken.json", R"({ "name": "Broken", "components": [ { "type": "FxLamp", "watts": true } ] })");
  content.write("prefabs/pair.json", R"({ "name": "Pair", "children": [ { "prefab": "prefabs/broken.json", "name": "Inner" } ] })");
  content.write("scenes/main.json", R"({ "scene": "Main", "objects": [
    { "prefab": "prefabs/broken.json", "name": "B1" },
    { "prefab": "prefabs/broken.json", "name": "B2", "override": { "nope.FxLamp": {} } },
    { "prefab": "prefabs/pair.json" } ] })");
  // What the instance itself writes wrong (its override) is listed at the scene.
  Problems expected = {
      {"prefabs/broken.json", "Broken", "FxLamp.watts", "expected an integer, got true"},
      {"scenes/main.json", "B2", "override.nope.FxLamp", "the prefab prefabs/broken.json has no object with id 'nope'"},
  };
  EXPECT_EQ(validate(content).problems, expected);
}

// Test-only authoring requirements: every object tagged Collectable has a FxDoor; a door's direction
// (found by type name through the registry) is 1 or -1; every FxSwitch names its lamp (a reference,
// read as written: the checked objects are never linked).
hd::ValidationRules testRules() {
  hd::ValidationRules rules;
  // The name given to add appears in the report if the rule throws. The callback gets one built
  // scene or prefab at a time and walks its objects, and the reports carry the file each object
  // came from.
  rules.add("collectables have doors", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      if (o.object().tag() == "Collectable" && !o.component<Door>())
        scene.report(o, "tag", "a Collectable needs a FxDoor");
  });
  // The direction is compared as a JSON value, so the rule needs no access to the C++ class, and
  // dump() turns the offending value into text, such as 3 in the expected message.
  rules.add("doors open one way", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      if (const hd::Component* door = o.component("FxDoor"))
        if (nlohmann::json d = o.value(*door, "direction"); d != 1 && d != -1)
          scene.report(o, "FxDoor.direction", "a door opens with direction 1 or -1, not " + d.dump());
  });
  // A reference left out of the file reads as null here. Looking at the component's own pointer
  // would tell nothing, since it is unset in linked-up and missing cases alike until linking runs.
  rules.add("switches name their lamp", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const Switch* s : o.components<Switch>())
        if (o.written(*s, "lamp").is_null()) scene.report(o, "FxSwitch.lamp", "a switch needs its lamp");
  });
  return rules;
}

// Coin passes because it has a door whose default direction the second rule accepts. Placed passes
// because its override supplies the lamp, but the prefab is also checked on its own, without the
// override, and fails there as Loose.
TEST(Validator, AuthoringRulesReportAtTheObjectInScenesAndPrefabsThatBuild) {
  TempContent content;
  content.write("scenes/main.json", R"({ "scene": "Main", "objects": [
    { "name": "Coin", "tag": "Collectable", "components": [ { "type": "FxDoor" } ] },
    { "name": "Gem", "tag": "Collectable" },
    { "name": "Gate", "components": [ { "type": "FxDoor", "direction": 3 } ] },
    { "id": "l", "name": "Lamp", "components": [ { "type": "FxLamp" } ] },
    { "name": "Wired", "components": [ { "type": "FxSwitch", "lamp": "#l.FxLamp" } ] },
    { "prefab": "prefabs/loose.json", "name": "Placed", "override": { "s.FxSwitch": { "lamp": "#l.FxLamp" } } } ],
    "include": ["levels/one.json"] })");
  // The rule meets Ruby while checking Main, but the report must name the level file that holds
  // the object.
  content.write("levels/one.json", R"({ "objects": [ { "name": "Ruby", "tag": "Collectable" } ] })");
  content.write("prefabs/loose.json", R"({ "id": "s", "name": "Loose", "components": [ { "type": "FxSwitch" } ] })");
  // A scene with a load problem goes to no rule: it would be judged on what is left of it.
  content.write("scenes/broken.json", R"({ "scene": "Broken", "objects": [
    { "name": "Pearl", "tag": "Collectable" }, { "name": "X", "layer": 99 } ] })");

  Problems expected = {
      {"levels/one.json", "Ruby", "tag", "a Collectable needs a FxDoor"},
      {"prefabs/loose.json", "Loose", "FxSwitch.lamp", "a switch needs its lamp"},
      {"scenes/broken.json", "X", "layer", "layers are 0-31, got 99"},
      {"scenes/main.json", "Gem", "tag", "a Collectable needs a FxDoor"},
      {"scenes/main.json", "Gate", "FxDoor.direction", "a door opens with direction 1 or -1, not 3"},
  };
  EXPECT_EQ(validate(content, testRules()).problems, expected);
}

TEST(Validator, ARuleThatThrowsIsReportedAndTheOthersStillRun) {
  TempContent content;
  content.write("scenes/main.json", R"({ "scene": "Main", "objects": [ { "name": "Gem", "tag": "Collectable" } ] })");
  hd::ValidationRules rules;
  // The exception must not end the validation. It becomes a problem of the scene, made from the
  // rule's name and the text of what(), and the next rule still runs.
  rules.add("fragile", [](hd::CheckedScene&) { throw std::runtime_error("no levels table"); });
  rules.add("whole scene", [](hd::CheckedScene& scene) {
    // Reporting without an object leaves both path and field empty. Both problems then have the
    // same place, and they are expected in the order the rules were added.
    if (scene.sceneName() == "Main") scene.report("Main has no spawn point");
  });
  Problems expected = {
      {"scenes/main.json", "", "", "the rule 'fragile' failed: no levels table"},
      {"scenes/main.json", "", "", "Main has no spawn point"},
  };
  EXPECT_EQ(validate(content, rules).problems, expected);
}

// A rule follows references to the objects they name, in the id space of the file that writes them:
// a scene and its includes share one, each prefab instance has its own, an override's values belong
// to the file the override is written in. Each switch here reports what its references name.
TEST(Validator, ARuleFindsTheObjectAReferenceNamesWhereItIsWritten) {
  TempContent content;
  // The ids are chosen to collide: "l" is a lamp in this scene and another inside the switch
  // prefab. Own must find its Inner lamp, while Rewired, whose override is written here, must find
  // the scene's Lamp2.
  content.write("scenes/main.json", R"({ "scene": "Main", "objects": [
    { "id": "l", "name": "Lamp", "components": [ { "type": "FxLamp" } ] },
    { "id": "k", "name": "Kitchen", "children": [ { "id": "l2", "name": "Lamp2", "components": [ { "type": "FxLamp" } ] } ] },
    { "name": "Panel", "components": [ { "type": "FxSwitch", "lamp": "#l.FxLamp", "lamps": ["#l2.FxLamp", "#l.FxLamp"],
      "route": [ { "marker": "#k.transform" } ] } ] },
    { "prefab": "prefabs/switch.json", "name": "Own" },
    { "prefab": "prefabs/switch.json", "name": "Rewired", "override": { "s.FxSwitch": { "lamp": "#l2.FxLamp" } } } ],
    "include": ["levels/one.json"] })");
  // Has no "l" of its own, so the reference can only resolve through the scene that includes it.
  content.write("levels/one.json", R"({ "objects": [ { "name": "Far", "components": [ { "type": "FxSwitch", "lamp": "#l.FxLamp" } ] } ] })");
  content.write("prefabs/switch.json", R"({ "id": "s", "name": "Box", "components": [ { "type": "FxSwitch", "lamp": "#l.FxLamp" } ],
    "children": [ { "id": "l", "name": "Inner", "components": [ { "type": "FxLamp" } ] } ] })");
  hd::ValidationRules rules;
  rules.add("references", [](hd::CheckedScene& scene) {
    for (const hd::CheckedObject& o : scene.objects())
      for (const Switch* s : o.components<Switch>()) {
        // Reports the path of the object a reference names, under the full field name. It reads
        // the reference as a string, and the JSON library throws for null, so each switch in this
        // test has to write its lamp.
        auto name = [&](const std::string& field, const nlohmann::json& ref) {
          // The lookup wants the top-level field, so an index is cut off: "lamps[1]" becomes
          // "lamps" and "route[0].marker" becomes "route". Plain "lamp" has no bracket; find gives
          // npos and the whole name stays. The field matters because an override can give one
          // field a different id space from the rest of the component.
          const hd::CheckedObject* to = scene.referenced(o, *s, field.substr(0, field.find('[')), ref.get<std::string>());
          scene.report(o, "FxSwitch." + field, to ? to->path() : "nothing");
        };
        name("lamp", o.written(*s, "lamp"));
        // A switch that writes no list gives null, whose size is 0, so the loop does nothing.
        const nlohmann::json lamps = o.written(*s, "lamps");
        for (size_t i = 0; i < lamps.size(); ++i) name("lamps[" + std::to_string(i) + "]", lamps[i]);
        const nlohmann::json route = o.written(*s, "route");
        // The array is const, and reading an absent key from a const JSON object is undefined, so
        // each route entry must have a marker.
        for (size_t i = 0; i < route.size(); ++i) name("route[" + std::to_string(i) + "].marker", route[i]["marker"]);
        // Texts that are no reference, or name no id of the file, find nothing.
        for (const char* text : {"#ghost.FxLamp", "Lamp", "#", ""})
          if (scene.referenced(o, *s, "lamp", text)) scene.report(o, "FxSwitch.lamp", std::string("found ") + text);
      }
  });
  Problems expected = {
      {"levels/one.json", "Far", "FxSwitch.lamp", "Lamp"},
      // The instances come from the scene's check, which comes before the prefab's own.
      {"prefabs/switch.json", "Own", "FxSwitch.lamp", "Own/Inner"},
      {"prefabs/switch.json", "Rewired", "FxSwitch.lamp", "Kitchen/Lamp2"},
      {"prefabs/switch.json", "Box", "FxSwitch.lamp", "Box/Inner"},
      {"scenes/main.json", "Panel", "FxSwitch.lamp", "Lamp"},
      {"scenes/main.json", "Panel", "FxSwitch.lamps[0]", "Kitchen/Lamp2"},
      {"scenes/main.json", "Panel", "FxSwitch.lamps[1]", "Lamp"},
      {"scenes/main.json", "Panel", "FxSwitch.route[0].marker", "Kitchen"},
  };
  // Any text from the no-reference loop that did resolve would add a "found" problem and break
  // this comparison, so those lookups need no expectation of their own.
  EXPECT_EQ(validate(content, rules).problems, expected);
}

}  // namespace
