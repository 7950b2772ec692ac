// Broken scene files: each is rejected with one message naming file, object path and field, and the
// running scene stays as it was.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>

#include "platform/physics/physics_system.h"
#include "platform/view/camera.h"
#include "scene_fixture.h"

using namespace scenetest;

namespace {

// Runs one parameterised test over a table of faulty content folders, each paired with the exact
// error text its load must write. The helpers wrap a JSON fragment in a complete scene file, and
// brokenCases() builds the rows from them. For each row the test writes the files to a fresh
// temporary folder, loads a good scene, then tries to load "Bad" and checks that this fails and
// the good scene is still running. Rows share no engine or folder, only the process-wide type
// registry.
struct BrokenCase {
  // Serves both as the text PrintTo() writes and as the source of the test name, so descriptions
  // must still differ once caseName() has dropped spaces and punctuation.
  const char* what;
  // Written before either scene is loaded. The map sorts by path, so the order within a row has no
  // effect. An included file or prefab that should exist must be listed here, since the folder
  // otherwise holds only the good scene.
  std::map<std::string, std::string> files;  // content-relative path -> text; scenes/bad.json is "Bad"
  // Compared as a whole. Several texts list a type's fields or operations in registration order,
  // so registering another field on Lamp, Waypoint or Door, or another operation on Lamp, changes
  // what is expected here.
  std::string message;                      // the error after "Scene 'Bad' couldn't be loaded: "
  // Null means no link is made. The path must not also appear in the row's files, because creating
  // a link fails where something already exists.
  const char* linkOutside = nullptr;         // a path made a symbolic link to a file outside the folder
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of BrokenCase.
// Without it a failing case would be shown as raw bytes instead of its description.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }

// A scene "Bad" whose one object holds `components` (a JSON list), beside a lamp "#l" and a plain "#p".
std::string withComponents(const std::string& components) {
  // The fragment is pasted in unparsed, so it can hold a number such as 1e400. Messages for these
  // rows give the path by names, Room/Shelf, while references go by ids: "#sw" is the Shelf
  // itself, "#l" has a lamp and "#p" has no components.
  return R"({ "scene": "Bad", "objects": [
    { "id": "l", "name": "L", "components": [ { "type": "FxLamp" } ] },
    { "id": "p", "name": "Plain" },
    { "id": "room", "name": "Room", "children": [ { "id": "sw", "name": "Shelf", "components": )" +
         components + " } ] } ] }";
}

// Serves rows whose fault lies in an object's own keys or in a prefab instance. The argument must
// bring its own square brackets.
std::string withObjects(const std::string& objects) { return R"({ "scene": "Bad", "objects": )" + objects + " }"; }

// The prefab of the override rows. Its child has the id "leaf" but the name "Leaf": override keys
// use the id, as in "leaf.FxDoor", while paths in messages use the name, as in Door/Leaf. An
// instance without a name is reported under the root's name, Door.
const char* kDoor = R"({ "name": "Door", "children": [ { "id": "leaf", "name": "Leaf", "components": [ { "type": "FxDoor" } ] } ] })";

std::vector<BrokenCase> brokenCases() {
  // The size row writes 2 + 9 * 1048576 = 9437186 bytes. In the nesting row 29 characters precede
  // the first bracket and the outer brace is level 1, so the 64th bracket opens level 65, at
  // column 29 + 64 = 93. A prefab sees only its own ids, which is why "#outside" fails although
  // the scene has that id. A bad value is charged to the file that holds it: a bad override to
  // scenes/bad.json, a bad prefab field to the prefab's file.
  return {
      {"malformed JSON", {{"scenes/bad.json", "{ \"scene\": \"Bad\",\n  \"objects\": [ { \"name\": \"A\",, } ] }"}},
       "scenes/bad.json: parse error at line 2, column 30: syntax error while parsing object key - unexpected ','; "
       "expected string literal"},
      {"malformed included file",
       {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/broken.json"] })"}, {"levels/broken.json", "{ \"objects\": [ }"}},
       "scenes/bad.json: include[0]: levels/broken.json: parse error at line 1, column 16: syntax error while parsing "
       "value - unexpected '}'; expected '[', '{', or a literal"},
      {"number beyond a double", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "brightness": 1e400 } ])")}},
       "scenes/bad.json: number overflow parsing '1e400'"},
      {"unknown type", {{"scenes/bad.json", withComponents(R"([ { "type": "FxNope" } ])")}},
       "scenes/bad.json: Room/Shelf: components[0]: unknown type 'FxNope'"},
      {"record type as a component", {{"scenes/bad.json", withComponents(R"([ { "type": "FxWaypoint" } ])")}},
       "scenes/bad.json: Room/Shelf: components[0]: 'FxWaypoint' is a record type, not a component"},
      {"unknown field", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "wats": 3 } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.wats: unknown field (FxLamp has: on, watts, brightness, label, tint, mood, "
       "size, levels)"},
      {"unknown object key", {{"scenes/bad.json", withObjects(R"([ { "name": "A", "colour": 1 } ])")}},
       "scenes/bad.json: A: colour: unknown key (an object has id, name, tag, layer, active, transform, components, "
       "children)"},
      {"string for an int", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "watts": "many" } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.watts: expected an integer, got the string \"many\""},
      {"fraction for an int", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "watts": 1.5 } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.watts: expected an integer, got the number 1.5"},
      {"int beyond 32 bits", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "watts": 3000000000 } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.watts: 3000000000 is out of range for an int (32 bits)"},
      {"colour channel above 1", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "tint": [0, 1.5, 0] } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.tint[1]: colour channels are 0-1, got 1.5"},
      {"colour string not hex", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "tint": "#12345g" } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.tint: '#12345g' is no colour: colour strings are \"#rrggbb\" or \"#rrggbbaa\""},
      {"unknown enum name", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "mood": "Sleepy" } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.mood: unknown FxMood 'Sleepy' (one of: Calm, Cheerful, Grumpy)"},
      {"bad element in a list", {{"scenes/bad.json", withComponents(R"([ { "type": "FxLamp", "levels": [1, true] } ])")}},
       "scenes/bad.json: Room/Shelf: FxLamp.levels[1]: expected an integer, got true"},
      {"short vector in a record in a list",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "route": [ { "label": "a" }, { "at": [1, 2] } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.route[1].at: expected a list of 3 numbers, got a list"},
      {"unknown record field", {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "route": [ { "lable": "a" } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.route[0].lable: unknown field (FxWaypoint has: label, at, marker, wait)"},
      {"reference to nothing", {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "lamp": "#ghost.FxLamp" } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.lamp: '#ghost.FxLamp' names no object: there is no id 'ghost' here"},
      {"reference to the wrong component type",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "lamp": "#sw.FxSwitch" } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.lamp: '#sw.FxSwitch' is a FxSwitch, not a FxLamp"},
      {"component reference without its type", {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "lamp": "#l" } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.lamp: '#l' names an object; a reference to a FxLamp is \"#l.FxLamp\""},
      {"reference to a component the object lacks",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "lamp": "#p.FxLamp" } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.lamp: '#p' (Plain) has no FxLamp component"},
      {"object reference naming a component", {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "target": "#l.FxLamp" } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.target: '#l.FxLamp' names a component; an object reference is \"#l\" or "
       "\"#l.transform\""},
      {"reference without '#'", {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "target": "l" } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.target: 'l' is not a reference: references are \"#id\", \"#id.Type\" or "
       "\"#id.transform\""},
      {"bad reference in a list", {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "lamps": ["#l.FxLamp", "#x.FxLamp"] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.lamps[1]: '#x.FxLamp' names no object: there is no id 'x' here"},
      {"binding to an unknown operation",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "onPress": [ { "call": "#l.FxLamp/Smash" } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.onPress[0].call: FxLamp has no bindable operation 'Smash' (it has: Toggle, "
       "SetWatts, Dim, Rename, Explode)"},
      {"binding without its arg",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "onPress": [ { "call": "#l.FxLamp/SetWatts" } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.onPress[0]: FxLamp/SetWatts takes an int arg, and the binding has none"},
      {"binding with an arg it doesn't take",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "onPress": [ { "call": "#l.FxLamp/Toggle", "arg": 1 } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.onPress[0].arg: FxLamp/Toggle takes no arg"},
      {"binding arg of the wrong type",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "onPress": [ { "call": "#l.FxLamp/Dim", "arg": 0.5 },
                                                                                   { "call": "#p/SetActive", "arg": "yes" } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.onPress[1].arg: expected a bool, got the string \"yes\""},
      {"binding an object operation without a type",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "onPress": [ { "call": "#l/Toggle" } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.onPress[0].call: '#l/Toggle': an object has only SetActive; operations are "
       "called as \"#l.Type/Toggle\""},
      {"binding with an unknown key",
       {{"scenes/bad.json", withComponents(R"([ { "type": "FxSwitch", "onPress": [ { "call": "#l.FxLamp/Toggle", "args": 1 } ] } ])")}},
       "scenes/bad.json: Room/Shelf: FxSwitch.onPress[0].args: unknown key in a binding (a binding has \"call\" and \"arg\")"},
      {"duplicate id", {{"scenes/bad.json", withObjects(R"([ { "id": "x", "name": "First" }, { "id": "x", "name": "Second" } ])")}},
       "scenes/bad.json: Second: id: duplicate id 'x': 'First' has it already"},
      {"duplicate id across an include",
       {{"scenes/bad.json", R"({ "scene": "Bad", "objects": [ { "id": "x", "name": "First" } ], "include": ["levels/extra.json"] })"},
        {"levels/extra.json", R"({ "objects": [ { "name": "Holder", "children": [ { "id": "x", "name": "Other" } ] } ] })"}},
       "levels/extra.json: Holder/Other: id: duplicate id 'x': 'First' has it already"},
      {"invalid id", {{"scenes/bad.json", withObjects(R"([ { "id": "a.b", "name": "A" } ])")}},
       "scenes/bad.json: A: id: 'a.b' is not a valid id (ids use letters, digits, '_' and '-')"},
      {"layer out of range", {{"scenes/bad.json", withObjects(R"([ { "name": "A", "layer": 40 } ])")}},
       "scenes/bad.json: A: layer: layers are 0-31, got 40"},
      {"short position", {{"scenes/bad.json", withObjects(R"([ { "name": "A", "transform": { "position": [1, 2] } } ])")}},
       "scenes/bad.json: A: transform.position: expected a list of 3 numbers, got a list"},
      {"include cycle",
       {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/a.json"] })"},
        {"levels/a.json", R"({ "include": ["levels/b.json"] })"},
        {"levels/b.json", R"({ "include": ["./levels/a.json"] })"}},
       "levels/b.json: include[0]: include cycle: levels/a.json -> levels/b.json -> levels/a.json"},
      {"prefab cycle",
       {{"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/p.json" } ])")},
        {"prefabs/p.json", R"({ "name": "P", "children": [ { "prefab": "prefabs/q.json" } ] })"},
        {"prefabs/q.json", R"({ "name": "Q", "children": [ { "prefab": "prefabs/p.json", "name": "Again" } ] })"}},
       "prefabs/q.json: P/Q/Again: prefab: prefab cycle: prefabs/p.json -> prefabs/q.json -> prefabs/p.json"},
      {"missing include", {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/nope.json"] })"}},
       "scenes/bad.json: include[0]: levels/nope.json: no such file in the content folder"},
      {"missing prefab", {{"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/nope.json", "name": "Ghost" } ])")}},
       "scenes/bad.json: Ghost: prefab: prefabs/nope.json: no such file in the content folder"},
      {"path with ..", {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/../../outside.json"] })"}},
       "scenes/bad.json: include[0]: 'levels/../../outside.json' contains \"..\"; paths in scene files stay inside the "
       "content folder"},
      {"absolute path", {{"scenes/bad.json", withObjects(R"([ { "prefab": "/etc/hostname", "id": "abs" } ])")}},
       "scenes/bad.json: abs: prefab: '/etc/hostname' is an absolute path; paths in scene files are relative to the "
       "content folder"},
      {"symbolic link out of the folder", {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/link.json"] })"}},
       "scenes/bad.json: include[0]: 'levels/link.json' leads outside the content folder (through a symbolic link)",
       "levels/link.json"},
      {"file over the size cap",
       {{"scenes/bad.json", R"({ "scene": "Bad", "include": ["levels/big.json"] })"},
        {"levels/big.json", "{}" + std::string(9u << 20, ' ')}},
       "scenes/bad.json: include[0]: levels/big.json: the file is 9437186 bytes, over the limit of 8388608 bytes"},
      {"nesting deeper than the cap",
       {{"scenes/bad.json", R"({ "scene": "Bad", "objects": )" + std::string(100000, '[') + std::string(100000, ']') + "}"}},
       "scenes/bad.json: nesting deeper than 64 levels at line 1, column 93"},
      {"override of an id the prefab lacks",
       {{"prefabs/door.json", kDoor},
        {"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/door.json", "name": "Front", "override": { "nope.FxDoor": {} } } ])")}},
       "scenes/bad.json: Front: override.nope.FxDoor: the prefab prefabs/door.json has no object with id 'nope'"},
      {"override key without a type",
       {{"prefabs/door.json", kDoor},
        {"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/door.json", "override": { "leaf": {} } } ])")}},
       "scenes/bad.json: Door: override.leaf: override keys are \"childId.Type\""},
      {"override of an unknown field",
       {{"prefabs/door.json", kDoor},
        {"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/door.json", "override": { "leaf.FxDoor": { "dir": 1 } } } ])")}},
       "scenes/bad.json: Door: override.leaf.FxDoor.dir: unknown field (FxDoor has: direction, opener, leaf)"},
      {"override of a component the child lacks",
       {{"prefabs/door.json", kDoor},
        {"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/door.json", "override": { "leaf.FxLamp": { "on": true } } } ])")}},
       "scenes/bad.json: Door: override.leaf.FxLamp: 'leaf' (Door/Leaf) has no FxLamp component"},
      {"override value of the wrong type",
       {{"prefabs/door.json", kDoor},
        {"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/door.json", "override": { "leaf.FxDoor": { "direction": "left" } } } ])")}},
       "scenes/bad.json: Door/Leaf: FxDoor.direction: expected an integer, got the string \"left\""},
      {"bad value inside a prefab",
       {{"prefabs/broken.json", R"({ "name": "Broken", "components": [ { "type": "FxLamp", "watts": true } ] })"},
        {"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/broken.json", "name": "B1" } ])")}},
       "prefabs/broken.json: B1: FxLamp.watts: expected an integer, got true"},
      {"prefab reference to an id outside the prefab",
       {{"prefabs/lonely.json", R"({ "name": "Lonely", "components": [ { "type": "FxSwitch", "target": "#outside" } ] })"},
        {"scenes/bad.json", withObjects(R"([ { "id": "outside", "name": "Out" }, { "prefab": "prefabs/lonely.json" } ])")}},
       "prefabs/lonely.json: Lonely: FxSwitch.target: '#outside' names no object: there is no id 'outside' here"},
      {"prefab whose root is an instance",
       {{"prefabs/door.json", kDoor},
        {"prefabs/variant.json", R"({ "prefab": "prefabs/door.json" })"},
        {"scenes/bad.json", withObjects(R"([ { "prefab": "prefabs/variant.json", "name": "V" } ])")}},
       "prefabs/variant.json: V: prefab: a prefab's root can't itself be a prefab instance"},
      {"unknown key in a scene file", {{"scenes/bad.json", R"({ "scene": "Bad", "objcts": [] })"}},
       "scenes/bad.json: objcts: unknown key (a scene file has scene, objects, include)"},
      {"reference read through a property", {{"scenes/bad.json", withComponents(R"([ { "type": "FxRelay", "to": "#l" } ])")}},
       "scenes/bad.json: Room/Shelf: FxRelay.to: references can't be read through a property"},
      // Values beyond what the engine can simulate or draw.
      {"mass beyond what the simulation holds", {{"scenes/bad.json", withComponents(R"([ { "type": "RigidBody", "mass": 1e9 } ])")}},
       "scenes/bad.json: Room/Shelf: RigidBody.mass: 1000000000 is outside 0 to 100000, what the engine can simulate"},
      {"negative box size", {{"scenes/bad.json", withComponents(R"([ { "type": "BoxCollider", "size": [1, -2, 1] } ])")}},
       "scenes/bad.json: Room/Shelf: BoxCollider.size: -2 is outside 0 to 10000, what the engine can simulate"},
      {"field of view of zero", {{"scenes/bad.json", withComponents(R"([ { "type": "Camera", "fieldOfView": 0 } ])")}},
       "scenes/bad.json: Room/Shelf: Camera.fieldOfView: 0 is outside 1 to 179, what the engine can simulate"},
      {"scale beyond what the engine draws",
       {{"scenes/bad.json", withObjects(R"([ { "name": "Far", "transform": { "scale": [100000, 1, 1] } } ])")}},
       "scenes/bad.json: Far: transform.scale: a component is outside -10000 to 10000, what the engine can simulate"},
      {"two scene files of one name",
       {{"scenes/bad.json", R"({ "scene": "Bad" })"}, {"scenes/bad2.json", R"({ "scene": "Bad" })"}},
       "2 scene files are named 'Bad': scenes/bad.json, scenes/bad2.json"},
  };
}

class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

// The order matters: files and link are in place before the first load, and the good scene runs
// before the bad one is tried. A loader that cleared the running scene before it had checked the
// new one would still return false, but would fail the checks after that.
TEST_P(BrokenScene, IsRejectedWithOneMessageAndTheRunningSceneStays) {
  const BrokenCase& c = GetParam();
  // The range rows name RigidBody, BoxCollider and Camera, none of which registerFixtureTypes()
  // adds. Cases run in one process repeat these calls, so both functions must accept being called
  // again.
  hd::registerPhysicsTypes();  // the range cases use the engine's own bounded fields
  hd::registerCameraTypes();
  // The provider is created here over an empty folder and the files come afterwards, so it has to
  // look at the folder later than its construction.
  SceneEngine s;
  // Has exactly one root, which the count at the end relies on. No row may reuse its path or scene
  // name.
  s.content.write("scenes/good.json", R"({ "scene": "Good", "objects": [ { "name": "Keeper", "components": [ { "type": "FxLamp" } ] } ] })");
  // The faulty files already lie beside good.json when Good is loaded, so a broken scene file must
  // not keep another scene from loading.
  for (auto& [path, text] : c.files) s.content.write(path, text);
  // Declared outside the if block because the folder is removed with the object: inside the block
  // it would be gone, and the link dangling, before the load.
  TempContent outside;
  if (c.linkOutside) {
    // The target is a well-formed fragment, so its place outside the folder is the one reason left
    // to reject it.
    outside.write("secret.json", R"({ "objects": [] })");
    // create_symlink makes no folders, and the row with a link writes nothing under levels.
    std::filesystem::create_directories((s.content.root() / c.linkOutside).parent_path());
    std::filesystem::create_symlink(outside.root() / "secret.json", s.content.root() / c.linkOutside);
  }
  // Ends the case on failure, because the checks below compare against this scene.
  ASSERT_TRUE(s.engine.scenes().loadNow("Good"));
  // A handle that turns false once its object is destroyed, so a Keeper rebuilt under the same
  // name wouldn't pass for this one.
  hd::ObjectRef keeper = s.engine.find("Keeper");

  EXPECT_FALSE(s.engine.scenes().loadNow("Bad"));
  // Comparing the whole list settles two things: the failed load wrote a single error, and loading
  // Good before it wrote none, since the log has been collecting from the start.
  EXPECT_EQ(s.errors(), std::vector<std::string>{"Scene 'Bad' couldn't be loaded: " + c.message});
  EXPECT_EQ(s.engine.scenes().activeSceneName(), "Good");
  EXPECT_TRUE(keeper) << "the running scene's objects are untouched";
  EXPECT_TRUE(keeper->activeInHierarchy());
  // Scenes from withComponents() have three roots, L, Plain and Room, so even a partly built one
  // left in the engine would raise the count.
  EXPECT_EQ(s.engine.roots().size(), 1u) << "nothing of the broken scene entered the engine";
}

// gtest accepts only letters, digits and underscores in these names and needs them unique and not
// empty. The words are therefore joined, each with a capital: "path with .." becomes PathWith and
// "int beyond 32 bits" becomes IntBeyond32Bits.
std::string caseName(const ::testing::TestParamInfo<BrokenCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.what; *p; ++p) {
    char ch = *p;
    // The casts are needed because isalnum() and toupper() are undefined for negative values,
    // which a plain char can hold for non-ASCII text.
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      // The rest of a word keeps its case, so "malformed JSON" gives MalformedJSON. A digit is
      // unchanged by toupper() but still counts as the start of its word.
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      upper = false;
    } else {
      // An apostrophe separates words too: "doesn't take" becomes DoesnTTake.
      upper = true;
    }
  }
  return name;
}

// A row's full name ends in its description, as in .../DuplicateId, and can be given to
// --gtest_filter to run that row alone. Without the last argument gtest would number the rows, and
// inserting one would rename those after it.
INSTANTIATE_TEST_SUITE_P(SceneFiles, BrokenScene, ::testing::ValuesIn(brokenCases()), caseName);

}  // namespace
