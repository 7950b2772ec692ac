// Loading JSON scene files into an engine: values, references, bindings, includes and prefabs.
#include <gtest/gtest.h>

#include <chrono>
#include <glm/gtc/epsilon.hpp>
#include <thread>

#include "platform/core/state_dump.h"
#include "scene_fixture.h"

using namespace scenetest;

namespace {

// Exercises the JSON scene provider through a real engine: a test writes files to a temporary
// folder, asks for a scene by name and inspects the objects, references and log lines that result.
// SceneLoad supplies a new folder, engine, log and provider for each test, and PrefabLoad adds a
// door prefab with a scene that uses it twice. Files have to be written before the load that
// should see them. Positions, angles and scales are compared by this helper with a tolerance of
// 0.0001 per component, because transform arithmetic rounds.
bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

// Inheriting SceneEngine as well lets tests use content, engine, provider, get() and errors()
// without a prefix. The type registry is not renewed between tests: the process shares it.
class SceneLoad : public ::testing::Test, public SceneEngine {};

TEST_F(SceneLoad, ObjectsComponentsAndFieldsComeOutAsWritten) {
  // The first lamp sets all of its registered fields and the second only a few, so both written
  // values and defaults can be checked. The two also use the two colour notations, a hex string
  // and a list.
  content.write("scenes/main.json", R"({
    "scene": "Main",
    "objects": [
      { "id": "lamp", "name": "Lamp", "tag": "Light", "layer": 3,
        "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
        "components": [
          { "type": "FxLamp", "on": true, "watts": 60, "brightness": 0.25, "label": "desk",
            "tint": "#ff800080", "mood": "Grumpy", "size": [0.5, 2], "levels": [1, 2, 3] },
          { "type": "FxLamp", "enabled": false, "tint": [0.1, 0.2, 0.3] }
        ],
        "children": [ { "name": "Bulb", "active": false, "transform": { "position": [0, 1, 0] } } ] },
      { "id": "plain" }
    ]
  })");
  ASSERT_TRUE(engine.scenes().loadNow("Main")) << ::testing::PrintToString(errors());
  EXPECT_EQ(engine.scenes().activeSceneName(), "Main");

  hd::ObjectRef lampObject = engine.find("Lamp");
  ASSERT_TRUE(lampObject);
  EXPECT_EQ(lampObject->tag(), "Light");
  EXPECT_EQ(lampObject->layer(), 3);
  EXPECT_TRUE(near(lampObject->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(near(lampObject->transform().localEulerAngles(), {0, 90, 0}));
  EXPECT_TRUE(near(lampObject->transform().localScale(), {2, 2, 2}));
  hd::ObjectRef bulb = engine.find("Lamp/Bulb");
  ASSERT_TRUE(bulb);
  EXPECT_FALSE(bulb->activeSelf());
  // The local (0, 1, 0) is scaled to (0, 2, 0), the 90 degree turn about y leaves it there, and
  // adding the parent's (1, 2, 3) gives (1, 4, 3).
  EXPECT_TRUE(near(bulb->transform().position(), {1, 4, 3}));  // the parent's scale of 2 applies

  auto lamps = lampObject->getComponents<Lamp>();
  ASSERT_EQ(lamps.size(), 2u);
  Lamp& l = *lamps[0];
  EXPECT_TRUE(l.on);
  EXPECT_EQ(l.watts, 60);
  EXPECT_FLOAT_EQ(l.brightness, 0.25f);
  EXPECT_EQ(l.label, "desk");
  // Two hex digits per channel, in the order red, green, blue, alpha: hex 80 is 128, so green and
  // alpha are 128 / 255.
  EXPECT_EQ(l.tint, (hd::Color{1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}));
  EXPECT_EQ(l.mood, Mood::Grumpy);
  EXPECT_EQ(l.size, glm::vec2(0.5f, 2.0f));
  EXPECT_EQ(l.levels, (std::vector<int>{1, 2, 3}));
  // The counter is not a registered field, so no file can set it; a hook run twice would show as
  // 2.
  EXPECT_EQ(l.created, 1);  // hooks ran once the objects were in the engine
  Lamp& second = *lamps[1];
  EXPECT_FALSE(second.enabled());
  // A list of three numbers leaves out alpha, which becomes 1.
  EXPECT_EQ(second.tint, (hd::Color{0.1f, 0.2f, 0.3f, 1.0f}));
  EXPECT_EQ(second.watts, 40) << "fields left out keep their defaults";

  EXPECT_TRUE(engine.find("plain")) << "an object without a name is named by its id";
}

TEST_F(SceneLoad, ReferencesPointAtTheObjectsAndComponentsTheyName) {
  // The switch stands before the objects it refers to, so its references can be resolved only
  // after the whole list is known. "#fancy.transform" in an object reference gives the object
  // itself, and null leaves a reference empty.
  content.write("scenes/refs.json", R"({
    "scene": "Refs",
    "objects": [
      { "name": "Switch", "components": [ {
          "type": "FxSwitch", "lamp": "#lamp.FxLamp", "target": "#lamp", "pivot": "#fancy.transform",
          "lamps": ["#lamp.FxLamp", "#fancy.FxFancyLamp", "#fancy.FxLamp"], "anything": null,
          "route": [ { "label": "a", "at": [1, 0, 0], "marker": "#lamp" }, { "label": "b" } ] } ] },
      { "id": "lamp", "name": "Lamp", "components": [ { "type": "FxLamp" } ] },
      { "id": "fancy", "name": "Fancy", "components": [ { "type": "FxFancyLamp", "style": "brass" } ] }
    ]
  })");
  ASSERT_TRUE(engine.scenes().loadNow("Refs")) << ::testing::PrintToString(errors());
  Switch& s = get<Switch>("Switch");
  // Kept to compare identity with what the handles hold; it must not be used after Lamp is
  // destroyed below.
  Lamp* lamp = &get<Lamp>("Lamp");
  FancyLamp* fancy = &get<FancyLamp>("Fancy");
  EXPECT_EQ(fancy->style, "brass");
  EXPECT_EQ(s.lamp.get(), lamp) << "references may point forward in the file";
  EXPECT_EQ(s.target.get(), engine.find("Lamp").get());
  EXPECT_EQ(s.pivot.get(), engine.find("Fancy").get());
  ASSERT_EQ(s.lamps.size(), 3u);
  EXPECT_EQ(s.lamps[0].get(), lamp);
  EXPECT_EQ(s.lamps[1].get(), fancy);
  // FxFancyLamp is registered with Lamp as its base, so looking for an FxLamp on Fancy finds the
  // FancyLamp.
  EXPECT_EQ(s.lamps[2].get(), fancy) << "a derived component answers for its base type";
  EXPECT_FALSE(s.anything);
  ASSERT_EQ(s.route.size(), 2u);
  EXPECT_EQ(s.route[0].at, glm::vec3(1, 0, 0));
  EXPECT_EQ(s.route[0].marker.get(), engine.find("Lamp").get());
  EXPECT_FALSE(s.route[1].marker);
  EXPECT_FLOAT_EQ(s.route[1].wait, 0.5f);

  engine.destroyImmediate(engine.find("Lamp"));
  EXPECT_FALSE(s.lamp) << "loaded references are handles";
  EXPECT_FALSE(s.target);
}

// Shared by three tests that depend on the order of the bindings. The first four go to Lamp, the
// fifth throws, and two follow it to show that the list goes on; the state dump test reads entries
// 1 and 5 by index. SetActive and SetEnabled are not registered by the fixture, yet can be bound
// on an object and a component.
constexpr const char* kPanelScene = R"({
  "scene": "Panel",
  "objects": [
    { "id": "lamp", "name": "Lamp", "components": [ { "type": "FxLamp" } ] },
    { "id": "other", "name": "Other", "components": [ { "type": "FxLamp" } ] },
    { "id": "panel", "name": "Panel" },
    { "name": "Go", "components": [ { "type": "FxSwitch", "onPress": [
        { "call": "#lamp.FxLamp/Toggle" },
        { "call": "#lamp.FxLamp/SetWatts", "arg": 75 },
        { "call": "#lamp.FxLamp/Dim", "arg": 0.5 },
        { "call": "#lamp.FxLamp/Rename", "arg": "night" },
        { "call": "#other.FxLamp/Explode" },
        { "call": "#panel/SetActive", "arg": false },
        { "call": "#other.FxLamp/SetEnabled", "arg": false } ] } ] }
  ]
})";

TEST_F(SceneLoad, AClickCallsEveryBoundOperationWithItsArgInOrder) {
  content.write("scenes/panel.json", kPanelScene);
  ASSERT_TRUE(engine.scenes().loadNow("Panel")) << ::testing::PrintToString(errors());
  Switch& go = get<Switch>("Go");
  // Goes through the input queue as a click would, so it takes effect in the frame run next. The
  // lambda holds a reference to the switch, which must outlive that frame.
  engine.queueInput([&go] { go.onPress.invoke(); });
  engine.runFrame(1.0 / 60);

  Lamp& lamp = get<Lamp>("Lamp");
  // Toggle flips the flag from false, so a binding called twice would leave it false.
  EXPECT_TRUE(lamp.on);
  EXPECT_EQ(lamp.watts, 75);
  EXPECT_FLOAT_EQ(lamp.brightness, 0.5f);
  EXPECT_EQ(lamp.label, "night");
  EXPECT_EQ(errors(), std::vector<std::string>{"FxLamp.Explode: bulb burst"}) << "an exception ends only its call";
  EXPECT_FALSE(engine.find("Panel")->activeSelf()) << "bindings after the throwing one still run";
  EXPECT_FALSE(get<Lamp>("Other").enabled());
}

TEST_F(SceneLoad, ABindingWhoseTargetIsGoneWritesOneLineAndTheRestStillRun) {
  content.write("scenes/panel.json", kPanelScene);
  ASSERT_TRUE(engine.scenes().loadNow("Panel"));
  engine.destroyImmediate(engine.find("Lamp"));
  // Invoked directly, with no frame since the lamp was destroyed, so the lost target must be
  // noticed at the call itself.
  get<Switch>("Go").onPress.invoke();
  std::vector<std::string> gone;
  // Explode on Other still throws and logs its own error, so the skip lines are picked out before
  // the exact comparison.
  for (const std::string& e : errors())
    if (e.find("skipped") != std::string::npos) gone.push_back(e);
  EXPECT_EQ(gone, (std::vector<std::string>{
                      "Binding '#lamp.FxLamp/Toggle' skipped: its target has been destroyed",
                      "Binding '#lamp.FxLamp/SetWatts' skipped: its target has been destroyed",
                      "Binding '#lamp.FxLamp/Dim' skipped: its target has been destroyed",
                      "Binding '#lamp.FxLamp/Rename' skipped: its target has been destroyed"}));
  EXPECT_FALSE(engine.find("Panel")->activeSelf());
  EXPECT_FALSE(get<Lamp>("Other").enabled());
}

TEST_F(SceneLoad, IncludedRootsFollowTheIncludingFilesRootsInIncludeOrderAndShareItsIds) {
  content.write("scenes/main.json", R"({
    "scene": "Town", "objects": [ { "name": "M1" } ],
    "include": ["levels/one.json", "levels/two.json"] })");
  // O1 refers to ids defined in two.json, which is included later. This works because the scene
  // file and its includes share one set of ids.
  content.write("levels/one.json", R"({
    "objects": [ { "name": "O1", "components": [ { "type": "FxSwitch", "lamp": "#t.FxLamp", "target": "#m2" } ] } ],
    "include": ["levels/deep.json"] })");
  content.write("levels/deep.json", R"({ "objects": [ { "name": "D1" } ] })");
  content.write("levels/two.json", R"({ "objects": [ { "id": "t", "name": "T1", "components": [ { "type": "FxLamp" } ] },
                                                     { "id": "m2", "name": "T2" } ] })");
  ASSERT_TRUE(engine.scenes().loadNow("Town")) << ::testing::PrintToString(errors());
  std::vector<std::string> names;
  for (hd::SceneObject* r : engine.roots()) names.push_back(r->name());
  // The order is depth first: one.json's own roots, then those of its include, then two.json.
  // Going level by level would give M1, O1, T1, T2, D1.
  EXPECT_EQ(names, (std::vector<std::string>{"M1", "O1", "D1", "T1", "T2"}));
  Switch& s = get<Switch>("O1");
  EXPECT_EQ(s.lamp.get(), &get<Lamp>("T1"));
  EXPECT_EQ(s.target.get(), engine.find("T2").get());
}

// Loading a scene again parses only what changed: an edited included file, a prefab or the scene file
// itself is seen at the next load, one broken since the last load is an error naming it, and mended
// it loads again.
TEST_F(SceneLoad, LoadingAgainSeesEveryFileAsItIsNow) {
  content.write("scenes/main.json", R"({ "scene": "Town", "objects": [ { "name": "M1" } ], "include": ["levels/one.json"] })");
  content.write("levels/one.json", R"({ "objects": [ { "name": "O1" }, { "prefab": "prefabs/p.json" } ] })");
  content.write("prefabs/p.json", R"({ "name": "P1" })");
  auto names = [&] {
    std::vector<std::string> out;
    for (hd::SceneObject* r : engine.roots()) out.push_back(r->name());
    return out;
  };
  // A null file means the step writes nothing and loads what is already there.
  struct Step {
    const char* what;
    const char* file;
    const char* text;
    std::vector<std::string> roots;  // empty: the load fails naming the file
  };
  // The steps build on each other, since a file keeps its last text: after the third, one.json
  // still says O2 while the prefab says P2. The three edits change one digit and keep the file's
  // length, so comparing sizes alone would miss them. The mended file no longer uses the prefab,
  // so P2 is gone from the last list.
  const Step steps[] = {
      {"as written", nullptr, nullptr, {"M1", "O1", "P1"}},
      {"an included file edited", "levels/one.json", R"({ "objects": [ { "name": "O2" }, { "prefab": "prefabs/p.json" } ] })",
       {"M1", "O2", "P1"}},
      {"a prefab edited", "prefabs/p.json", R"({ "name": "P2" })", {"M1", "O2", "P2"}},
      {"the scene file edited", "scenes/main.json",
       R"({ "scene": "Town", "objects": [ { "name": "M2" } ], "include": ["levels/one.json"] })", {"M2", "O2", "P2"}},
      {"an included file broken", "levels/one.json", R"({ "objects": [ )", {}},
      {"mended", "levels/one.json", R"({ "objects": [ { "name": "O3" } ] })", {"M2", "O3"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.file) content.write(step.file, step.text);
    const bool loaded = engine.scenes().loadNow("Town");
    // Loading the scene that is already active has to replace its roots; otherwise the list would
    // grow from step to step.
    if (step.roots.empty()) {
      EXPECT_FALSE(loaded);
      ASSERT_FALSE(errors().empty());
      // The log is not cleared between steps, so the latest line is the one to check.
      EXPECT_NE(errors().back().find("levels/one.json"), std::string::npos) << errors().back();
    } else {
      ASSERT_TRUE(loaded) << ::testing::PrintToString(errors());
      EXPECT_EQ(names(), step.roots);
    }
  }
}

class PrefabLoad : public SceneLoad {
 protected:
  void SetUp() override {
    // The root refers to leaf and handle, and the handle to leaf. Two instances in one scene
    // repeat these ids, which must neither clash nor mix.
    content.write("prefabs/door.json", R"({
      "id": "root", "name": "Door", "transform": { "rotation": [0, 45, 0] },
      "components": [ { "type": "FxDoor", "leaf": "#leaf", "opener": "#handle.FxSwitch" } ],
      "children": [
        { "id": "leaf", "name": "Leaf", "components": [ { "type": "FxDoor", "direction": 1 } ] },
        { "id": "handle", "name": "Handle", "components": [ { "type": "FxSwitch", "target": "#leaf" } ] } ] })");
    // The first instance's overrides include a reference to bell, an id of the scene that the
    // prefab itself doesn't have. The second instance sets only its id and its active flag.
    // Watcher refers to both by the ids given here, not by "root", the id in the prefab.
    content.write("scenes/street.json", R"({
      "scene": "Street",
      "objects": [
        { "id": "bell", "name": "Bell", "components": [ { "type": "FxLamp" } ] },
        { "prefab": "prefabs/door.json", "id": "door1", "name": "FrontDoor", "transform": { "position": [4, 0, 2] },
          "override": { "leaf.FxDoor": { "direction": -1 }, "handle.FxSwitch": { "lamp": "#bell.FxLamp" } } },
        { "prefab": "prefabs/door.json", "id": "door2", "active": false },
        { "name": "Watcher", "components": [ { "type": "FxSwitch", "target": "#door1", "pivot": "#door2.transform" } ] }
      ] })");
  }
};

TEST_F(PrefabLoad, EachInstanceGetsItsOwnIdsAndTheInstanceValuesAndOverridesApply) {
  ASSERT_TRUE(engine.scenes().loadNow("Street")) << ::testing::PrintToString(errors());
  hd::ObjectRef front = engine.find("FrontDoor");
  hd::ObjectRef back = engine.find("Door");
  ASSERT_TRUE(front);
  ASSERT_TRUE(back) << "an instance without a name keeps the prefab root's";
  EXPECT_TRUE(near(front->transform().position(), {4, 0, 2}));
  // Transform parts are merged one by one: the instance gives the position, and the 45 degrees
  // come from the prefab.
  EXPECT_TRUE(near(front->transform().localEulerAngles(), {0, 45, 0})) << "the rotation not overridden stays";
  EXPECT_TRUE(front->activeSelf());
  EXPECT_FALSE(back->activeSelf());

  EXPECT_EQ(get<Door>("FrontDoor/Leaf").direction, -1);
  EXPECT_EQ(get<Door>("Door/Leaf").direction, 1) << "an override changes only its instance";
  // If the instances shared their ids, this reference and the next would end at the same leaf.
  EXPECT_EQ(get<Door>("FrontDoor").leaf.get(), engine.find("FrontDoor/Leaf").get());
  EXPECT_EQ(get<Door>("Door").leaf.get(), engine.find("Door/Leaf").get());
  EXPECT_EQ(get<Door>("Door").opener.get(), &get<Switch>("Door/Handle"));
  EXPECT_EQ(get<Switch>("FrontDoor/Handle").target.get(), engine.find("FrontDoor/Leaf").get());
  EXPECT_EQ(get<Switch>("FrontDoor/Handle").lamp.get(), &get<Lamp>("Bell")) << "override references use the scene's ids";
  EXPECT_FALSE(get<Switch>("Door/Handle").lamp);
  EXPECT_EQ(get<Switch>("Watcher").target.get(), front.get());
  EXPECT_EQ(get<Switch>("Watcher").pivot.get(), back.get());
}

TEST_F(PrefabLoad, APrefabInstantiatedAtRunTimeIsActiveAndLinkedToItself) {
  ASSERT_TRUE(engine.scenes().loadNow("Street"));
  // Without a parent argument the new object becomes the last root.
  hd::ObjectRef extra = provider->instantiatePrefab(engine, "prefabs/door.json");
  ASSERT_TRUE(extra);
  EXPECT_TRUE(extra->activeInHierarchy());
  EXPECT_EQ(engine.roots().back(), extra.get());
  hd::SceneObject* leaf = extra->findChild("Leaf");
  ASSERT_NE(leaf, nullptr);
  // References inside the prefab are resolved within the new copy, although two doors with the
  // same ids are already loaded.
  EXPECT_EQ(extra->getComponent<Door>()->leaf.get(), leaf);

  hd::ObjectRef parented = provider->instantiatePrefab(engine, "prefabs/door.json", engine.find("Bell").get());
  ASSERT_TRUE(parented);
  EXPECT_EQ(parented->parent(), engine.find("Bell").get());

  // Failure gives an empty reference and a log line. The exact comparison that follows also shows
  // that the earlier load and both instances logged no error.
  EXPECT_FALSE(provider->instantiatePrefab(engine, "prefabs/missing.json"));
  EXPECT_EQ(errors(), std::vector<std::string>{
                          "Prefab 'prefabs/missing.json' couldn't be instantiated: prefabs/missing.json: no such file "
                          "in the content folder"});
}

TEST_F(SceneLoad, ScenesAreFoundByTheirSceneNameWhereverTheKeyIs) {
  // The word scene occurs here as an object's name before the real key at the end, so a plain text
  // search would stop at the wrong place.
  content.write("scenes/zz.json", R"({ "objects": [ { "name": "A", "children": [ { "name": "scene" } ] } ], "scene": "Alpha" })");
  content.write("scenes/sub/b.json", R"({ "scene": "Beta" })");
  content.write("scenes/fragment.json", R"({ "objects": [] })");
  content.write("scenes/notes.txt", R"({ "scene": "Gamma" })");
  // The fragment has no scene key and notes.txt has the wrong extension, so neither adds a name.
  // The order is by scene name: by path, sub/b.json would come before zz.json and Beta would be
  // first.
  EXPECT_EQ(provider->sceneNames(), (std::vector<std::string>{"Alpha", "Beta"}));
  EXPECT_EQ(provider->sceneFile("Beta"), "scenes/sub/b.json");
  EXPECT_EQ(provider->makeJob("Gamma"), nullptr);

  content.write("scenes/sub/b.json", R"({ "scene": "Beta2", "objects": [] })");
  EXPECT_EQ(provider->sceneNames(), (std::vector<std::string>{"Alpha", "Beta2"})) << "a changed file is read again";
  ASSERT_TRUE(engine.scenes().loadNow("Alpha"));
  EXPECT_TRUE(engine.find("A/scene"));
}

TEST_F(SceneLoad, ASceneFileLinkedFromOutsideTheContentFolderIsNotServed) {
  TempContent outside;
  outside.write("elsewhere.json", R"({ "scene": "Elsewhere" })");
  std::filesystem::create_directories(content.root() / "scenes");
  std::filesystem::create_symlink(outside.root() / "elsewhere.json", content.root() / "scenes/elsewhere.json");
  // The linked file is itself a valid scene, so its location is what keeps it off the list.
  EXPECT_TRUE(provider->sceneNames().empty());
  EXPECT_FALSE(engine.scenes().loadNow("Elsewhere"));
}

TEST_F(SceneLoad, AStepwiseLoadThatFailsAtBuildKeepsItsProgressAndTheRunningScene) {
  content.write("scenes/good.json", R"({ "scene": "Good", "objects": [ { "name": "Keeper" } ] })");
  // The JSON is well formed and its types are known, so the fault comes up only when "#nobody" is
  // looked up.
  content.write("scenes/bad.json", R"({ "scene": "Bad", "objects": [
      { "name": "S", "components": [ { "type": "FxSwitch", "lamp": "#nobody.FxLamp" } ] } ] })");
  ASSERT_TRUE(engine.scenes().loadNow("Good"));
  auto op = engine.scenes().loadSceneAsync("Bad");
  std::vector<float> progress;
  // The later frames show that progress stays at 0.5 after the failure, neither falling back nor
  // reaching 1, and that the error is not logged again.
  for (int i = 0; i < 5; ++i) {
    engine.runFrame(1.0 / 60);
    progress.push_back(op->progress());
  }
  EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.5f, 0.5f, 0.5f})) << "references are checked in the build stage";
  // Done means finished, not successful: progress still stands at 0.5.
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(engine.scenes().activeSceneName(), "Good");
  EXPECT_TRUE(engine.find("Keeper"));
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_EQ(errors()[0], "Scene 'Bad' couldn't be loaded: scenes/bad.json: S: FxSwitch.lamp: '#nobody.FxLamp' names "
                         "no object: there is no id 'nobody' here");
}

TEST_F(SceneLoad, AThreadedLoadBuildsTheSceneOffTheMainThread) {
  content.write("scenes/refs.json", R"({ "scene": "Threaded", "objects": [
      { "name": "S", "components": [ { "type": "FxSwitch", "lamp": "#l.FxLamp" } ] },
      { "id": "l", "name": "L", "components": [ { "type": "FxLamp" } ] } ] })");
  engine.scenes().setLoadMode(hd::LoadMode::Threaded);
  engine.scenes().loadSceneAsync("Threaded");
  // The test can't predict when the worker finishes, so it polls for up to 2000 rounds of at least
  // a millisecond. Each round also runs a frame, to let the engine take over a scene that is
  // ready. The loop may end because the rounds ran out, which the assertion after it tells apart.
  for (int i = 0; i < 2000 && engine.scenes().activeSceneName() != "Threaded"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    engine.runFrame(1.0 / 60);
  }
  ASSERT_EQ(engine.scenes().activeSceneName(), "Threaded") << ::testing::PrintToString(errors());
  EXPECT_EQ(get<Switch>("S").lamp.get(), &get<Lamp>("L"));
}

TEST_F(SceneLoad, AStateDumpShowsTheObjectAndItsRegisteredFields) {
  content.write("scenes/panel.json", kPanelScene);
  ASSERT_TRUE(engine.scenes().loadNow("Panel"));
  hd::ObjectRef lamp = engine.find("Lamp");
  lamp->transform().setPosition({1, 2, 3});
  get<Lamp>("Lamp").brightness = 0.1f;
  nlohmann::json dump = hd::dumpObject(*lamp);
  EXPECT_EQ(dump["name"], "Lamp");
  EXPECT_EQ(dump["tag"], "Untagged");
  EXPECT_EQ(dump["layer"], 0);
  EXPECT_EQ(dump["active"], true);
  // Compared as text because the JSON library treats 1 and 1.0 as equal, and the text shows that
  // floats are written.
  EXPECT_EQ(dump["position"].dump(), "[1.0,2.0,3.0]");
  ASSERT_EQ(dump["components"].size(), 1u);
  EXPECT_EQ(dump["components"][0]["type"], "FxLamp");
  // Widened to a double, 0.1f would print as 0.10000000149011612.
  EXPECT_EQ(dump["components"][0]["fields"]["brightness"].dump(), "0.1") << "floats print as their shortest form";
  EXPECT_EQ(dump["components"][0]["fields"]["mood"], "Calm");
  EXPECT_EQ(dump["components"][0]["fields"]["tint"].dump(), "[1.0,1.0,1.0,1.0]");

  nlohmann::json go = hd::dumpObject(*engine.find("Go"))["components"][0]["fields"];
  EXPECT_EQ(go["lamp"], nullptr);
  // The call repeats the file's text with the id lamp, while the target is made from the live
  // object and uses its name, Lamp.
  EXPECT_EQ(go["onPress"][1], (nlohmann::json{{"call", "#lamp.FxLamp/SetWatts"}, {"target", "#Lamp.FxLamp"}, {"arg", 75}}));
  EXPECT_EQ(go["onPress"][5], (nlohmann::json{{"call", "#panel/SetActive"}, {"target", "#Panel"}, {"arg", false}}));
  engine.destroyImmediate(lamp);
  // A dump is a copy, so a new one is taken to see the destroyed target.
  go = hd::dumpObject(*engine.find("Go"))["components"][0]["fields"];
  EXPECT_EQ(go["onPress"][0]["target"], nullptr);
}

}  // namespace
