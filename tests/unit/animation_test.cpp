/*
 * Checks hd::Animator by running a real engine frame by frame, and hd::AnimatorLibrary by loading
 * controller JSON. Animator tests build an AnimFixture, which holds the engine, one controller and
 * a log sink; FrameHook components make calls in the middle of a frame, and runFrame carries on to
 * the step where triggers clear. Results are read back through the animator's getters, its trigger
 * history and the captured log texts. The library tests use no engine: they give the loader a log
 * of their own and compare its messages and the controller it produced.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_system.h"
#include "platform/core/engine.h"
#include "platform/core/platform_types.h"
#include "platform/core/state_dump.h"

namespace {

using hd::ParameterKind;

struct FrameHook : hd::Component {
  std::function<void()> fn;
  void onFrame() override {
    // A hook is attached to its object before the test assigns fn, and calling an empty
    // std::function throws. The closures capture test locals by reference, so no frame may run
    // once those locals are gone.
    if (fn) fn();
  }
};

// Sets up one object, "Mother", with an animator on the "character" controller. Members initialise
// in declaration order, so engine has to stay above animation, whose initialiser calls addSystem
// on it.
struct AnimFixture {
  hd::Engine engine;
  // Refers to the system handed over to the engine, so it can be used only while engine lives.
  hd::AnimationSystem& animation;
  hd::ObjectRef body;
  hd::Ref<hd::Animator> animator;
  // Shared with the engine's log, which writes to it while the tests read it. The default
  // initialiser runs before the constructor body, so the sink exists by the time addSink is
  // called.
  std::shared_ptr<hd::MemoryLogSink> lines = std::make_shared<hd::MemoryLogSink>();

  AnimFixture()
      : animation(static_cast<hd::AnimationSystem&>(engine.addSystem(std::make_unique<hd::AnimationSystem>()))) {
    // Attached before the controller is set up, so a warning raised by the setup itself would also
    // appear in texts() and fail the tests that expect no lines.
    engine.log().addSink(lines);
    // One parameter of each kind plus a second trigger. The order is not alphabetical, which lets
    // a test tell declaration order from the sorted order the state dump prints.
    animation.library().add({"character",
                             {{"Speed", ParameterKind::Float},
                              {"Angry", ParameterKind::Bool},
                              {"Lives", ParameterKind::Int},
                              {"Talk", ParameterKind::Trigger},
                              {"Idle", ParameterKind::Trigger}}});
    body = engine.createObject("Mother");
    animator = body->addComponent<hd::Animator>();
    animator->setControllerName("character");
  }
  // Copies the text of every line logged since the fixture was built, in order. The sink is not
  // cleared between calls, so a test compares against the whole history; the levels are left out
  // and need a check of their own.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (auto& l : lines->lines()) out.push_back(l.text);
    return out;
  }
};

// One hook fires "Talk" during frame 2 and a second, on an object visited later, reads it in each
// frame. F2 is "set" because the reader runs after the firing but before step 8; F3 is "clear"
// because step 8 of frame 2 came in between.
TEST(Animator, ATriggerStaysSetForTheRestOfItsFrameAndClearsAtStep8) {
  AnimFixture f;
  std::vector<std::string> seen;
  auto fire = f.body->addComponent<FrameHook>();
  auto watch = f.engine.createObject("Watcher")->addComponent<FrameHook>();  // later in depth-first order
  fire->fn = [&] {
    if (f.engine.time().frame == 2) f.animator->setTrigger("Talk");
  };
  watch->fn = [&] {
    seen.push_back(fmt::format("F{} {}", f.engine.time().frame, f.animator->getTrigger("Talk") ? "set" : "clear"));
  };
  for (int i = 0; i < 3; ++i) f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(seen, (std::vector<std::string>{"F1 clear", "F2 set", "F3 clear"}));
  // The history outlasts the trigger itself: the flag is clear by now, but the record keeps the
  // frame and name of the firing.
  EXPECT_EQ(f.animator->triggerHistory(), (std::vector<hd::TriggerRecord>{{2, "Talk"}}));

  // Fired after step 8 (here between frames), it is still set during the next frame.
  f.animator->setTrigger("Idle");
  // The second call finds the trigger already set, so the flag does not change and only the
  // history can show that it happened.
  f.animator->setTrigger("Idle");
  EXPECT_TRUE(f.animator->getTrigger("Idle"));
  f.engine.runFrame(1.0 / 60);
  EXPECT_FALSE(f.animator->getTrigger("Idle"));
  // Both "Idle" records carry frame 3, the frame last run when they were fired, although the
  // trigger was there to be seen until step 8 of frame 4.
  EXPECT_EQ(f.animator->triggerHistory(), (std::vector<hd::TriggerRecord>{{2, "Talk"}, {3, "Idle"}, {3, "Idle"}}))
      << "every firing is recorded, set already or not";
}

// Dumps the same animator after three frames: before anything is set, after the frame that sets
// it, and one frame later. The dump combines current parameter values with the firings of the last
// frame, so a trigger can read false and still be listed.
TEST(Animator, TheStateDumpShowsItsParametersAndTheTriggersSetInTheFrameLastRun) {
  hd::registerPlatformTypes();
  AnimFixture f;
  auto hook = f.body->addComponent<FrameHook>();
  hook->fn = [&] {
    // Acts in frame 2 alone, giving a before and an after to compare. Without this line the third
    // dump would list the triggers again.
    if (f.engine.time().frame != 2) return;
    f.animator->setFloat("Speed", 1.5f);
    f.animator->setInteger("Lives", 3);
    f.animator->setTrigger("Talk");
    f.animator->setTrigger("Idle");
    // "Talk" fires twice with "Idle" in between, so the expected list shows that repeats are kept
    // and that the order is that of firing, not of name or declaration.
    f.animator->setTrigger("Talk");
  };
  // Index 0 is the animator, since the fixture added it to the body before the hook. Comparing the
  // dumped text covers key order and number format as well; 1.5 is exact in a float, so it prints
  // without stray digits.
  auto live = [&] { return hd::dumpObject(*f.body)["components"][0]["live"].dump(); };
  f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(live(), R"({"parameters":{"Angry":false,"Idle":false,"Lives":0,"Speed":0.0,"Talk":false},"triggersThisFrame":[]})");
  f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(live(), R"({"parameters":{"Angry":false,"Idle":false,"Lives":3,"Speed":1.5,"Talk":false},)"
                    R"("triggersThisFrame":["Talk","Idle","Talk"]})")
      << "the triggers have cleared at step 8, but were set in this frame, in this order";
  // Speed and Lives carry over into frame 3, while the trigger list starts empty again.
  f.engine.runFrame(1.0 / 60);
  EXPECT_EQ(live(), R"({"parameters":{"Angry":false,"Idle":false,"Lives":3,"Speed":1.5,"Talk":false},"triggersThisFrame":[]})");
}

// No frame is run here, so only resetTrigger can have cleared the flag. The firing stays in the
// history all the same.
TEST(Animator, ResetTriggerClearsItBeforeStep8) {
  AnimFixture f;
  f.animator->setTrigger("Talk");
  f.animator->resetTrigger("Talk");
  EXPECT_FALSE(f.animator->getTrigger("Talk"));
  EXPECT_EQ(f.animator->triggerHistory().size(), 1u);
}

// The parameter list has to follow the controller, including the two triggers this test never
// touches. The exact float comparison holds because 2.5 has an exact binary form.
TEST(Animator, HoldsTheDeclaredParametersInDeclarationOrder) {
  AnimFixture f;
  f.animator->setFloat("Speed", 2.5f);
  f.animator->setBool("Angry", true);
  f.animator->setInteger("Lives", 3);
  EXPECT_EQ(f.animator->getFloat("Speed"), 2.5f);
  EXPECT_TRUE(f.animator->getBool("Angry"));
  EXPECT_EQ(f.animator->getInteger("Lives"), 3);
  std::vector<std::string> names;
  for (auto& p : f.animator->parameters()) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Speed", "Angry", "Lives", "Talk", "Idle"}));
  EXPECT_TRUE(f.texts().empty());
}

// The four writes to "Run" go through three different setters and still give one line, so the
// warning is limited by parameter name and not by call. Using a declared parameter as the wrong
// kind gets a line with its own wording, also once.
TEST(Animator, AnUndeclaredNameWarnsOncePerAnimatorAndChangesNothing) {
  AnimFixture f;
  f.animator->setBool("Run", true);
  f.animator->setBool("Run", true);
  f.animator->setFloat("Run", 1.0f);
  f.animator->setTrigger("Run");
  // Reading the undeclared name gives false and adds no line to the list expected below.
  EXPECT_FALSE(f.animator->getBool("Run"));
  f.animator->setBool("Speed", true);  // declared, but a float
  f.animator->setBool("Speed", true);
  EXPECT_EQ(f.animator->getFloat("Speed"), 0.0f);
  EXPECT_TRUE(f.animator->triggerHistory().empty());

  // A second animator on the same controller gets its own line for "Run", so the record of what
  // has been warned about is kept per animator and not per controller.
  auto other = f.engine.createObject("Father")->addComponent<hd::Animator>();
  other->setControllerName("character");
  other->setBool("Run", true);

  EXPECT_EQ(f.texts(), (std::vector<std::string>{
                           "Animator on 'Mother': parameter 'Run' is not declared by controller 'character'",
                           "Animator on 'Mother': parameter 'Speed' is a float, not a bool",
                           "Animator on 'Father': parameter 'Run' is not declared by controller 'character'",
                       }));
  for (auto& l : f.lines->lines()) EXPECT_EQ(l.level, hd::LogLevel::Warning);
}

TEST(Animator, WorksOnAnObjectThatWasNeverActive) {
  AnimFixture f;
  hd::ObjectRef hidden = f.engine.createObject("Hidden");
  // Switched off before the animator is added, so the component is never on an active object.
  hidden->setActive(false);
  auto a = hidden->addComponent<hd::Animator>();
  a->setControllerName("character");
  a->setBool("Angry", true);
  EXPECT_TRUE(a->getBool("Angry"));
  a->setTrigger("Talk");
  f.engine.runFrame(1.0 / 60);
  EXPECT_FALSE(a->getTrigger("Talk")) << "triggers clear whether or not the object is active";
  EXPECT_TRUE(f.texts().empty());
}

// The fixture has already set "character", which does declare "Angry". The second warning
// therefore shows that nothing of the earlier controller remains once an unknown name replaces it.
TEST(Animator, AnUnknownControllerWarnsOnceAndDeclaresNothing) {
  AnimFixture f;
  f.animator->setControllerName("dragon");
  f.animator->setBool("Angry", true);
  f.animator->setBool("Angry", true);
  EXPECT_EQ(f.texts(), (std::vector<std::string>{
                           "Animator on 'Mother': no animator controller named 'dragon'",
                           "Animator on 'Mother': parameter 'Angry' is not declared by controller 'dragon'",
                       }));
}

// An animator that was never given a controller has its own wording for the warning, and a trigger
// refused this way is not written to the history.
TEST(Animator, WithoutAControllerDeclaresNothing) {
  AnimFixture f;
  auto bare = f.engine.createObject("Bare")->addComponent<hd::Animator>();
  bare->setTrigger("Talk");
  EXPECT_EQ(f.texts(), (std::vector<std::string>{
                           "Animator on 'Bare': parameter 'Talk' is not declared: the animator has no controller"}));
  EXPECT_TRUE(bare->triggerHistory().empty());
}

// Destroyed with a trigger set, an animator leaves the list of animators to clear: the others listed
// beside it still clear at step 8, and one made after it (in its freed storage, as likely as not)
// starts clear and is listed anew when it fires.
TEST(Animator, ADestroyedAnimatorWithASetTriggerIsDropped) {
  AnimFixture f;
  auto other = f.engine.createObject("Father")->addComponent<hd::Animator>();
  other->setControllerName("character");
  f.animator->setTrigger("Talk");
  other->setTrigger("Talk");
  // A second handle to the component, to show that a Ref kept elsewhere turns false when the
  // object is destroyed.
  const hd::Ref<hd::Animator> gone = f.animator;
  f.engine.destroyImmediate(f.body);
  EXPECT_FALSE(gone);
  auto next = f.engine.createObject("Next")->addComponent<hd::Animator>();
  next->setControllerName("character");
  EXPECT_FALSE(next->getTrigger("Talk"));
  next->setTrigger("Talk");
  f.engine.runFrame(1.0 / 60);  // would touch freed storage if still listed
  // This one was set beside the destroyed animator, so finding it clear shows that the step went
  // on to the remaining entries.
  EXPECT_FALSE(other->getTrigger("Talk"));
  EXPECT_FALSE(next->getTrigger("Talk"));
  // Frame 0 is recorded because no frame had been run when the trigger fired.
  EXPECT_EQ(next->triggerHistory(), (std::vector<hd::TriggerRecord>{{0, "Talk"}}));
  EXPECT_TRUE(f.texts().empty());
}

// --- Controller files ------------------------------------------------------------------------------

TEST(AnimatorLibrary, LoadsTheCharacterControllerFromContent) {
  hd::Log log;
  auto lines = std::make_shared<hd::MemoryLogSink>();
  log.addSink(lines);
  hd::AnimatorLibrary library;
  // Reads the controllers the game ships, so a change to the parameters or motions named below has
  // to be made in both places. The path is built by joining adjacent literals, which needs
  // HOMEDAY_SOURCE_DIR to be a quoted string.
  EXPECT_TRUE(library.loadDirectory(HOMEDAY_SOURCE_DIR "/content/animators", log));
  EXPECT_TRUE(lines->lines().empty());
  const hd::AnimatorController* c = library.find("character");
  ASSERT_NE(c, nullptr);
  std::vector<std::pair<std::string, ParameterKind>> got;
  for (auto& p : c->parameters) got.emplace_back(p.name, p.kind);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, ParameterKind>>{{"Speed", ParameterKind::Float},
                                                                     {"Angry", ParameterKind::Bool},
                                                                     {"Talk", ParameterKind::Trigger},
                                                                     {"Idle", ParameterKind::Trigger}}));
  const hd::AnimatorController* sprinkler = library.find("sprinkler");
  ASSERT_NE(sprinkler, nullptr);
  // An ASSERT, because the lines after it index motions[0] and would read past the end of an empty
  // vector.
  ASSERT_EQ(sprinkler->motions.size(), 1u);
  EXPECT_EQ(sprinkler->motions[0].trigger, "Spray");
  EXPECT_EQ(sprinkler->motions[0].child, "Water");
  EXPECT_EQ(sprinkler->motions[0].seconds, 6.0f);
  EXPECT_EQ(sprinkler->motions[0].kind, hd::TriggerMotion::Kind::Show);
  // The family car's look swings its driver's door outward (its leaf, behind the hinge, turns out to -x).
  const hd::AnimatorController* car = library.find("car_look");
  ASSERT_NE(car, nullptr);
  ASSERT_EQ(car->motions.size(), 1u);
  EXPECT_EQ(car->motions[0].trigger, "Door");
  EXPECT_EQ(car->motions[0].child, "DriverDoor");
  EXPECT_EQ(car->motions[0].kind, hd::TriggerMotion::Kind::Swing);
  // Only the direction and a minimum are pinned, so the exact angle can be tuned in the file
  // without touching this test.
  EXPECT_GT(car->motions[0].degrees, 45.0f);
}

// Runs texts that each contain a mistake and compares every message in order. A mistake does not
// always cost the whole controller: in the third case "Speed", "Bark" and the empty name are
// dropped, "Run" stays, and the count is 1.
TEST(AnimatorLibrary, ReportsBadFilesAndParametersByFileAndName) {
  struct Case {
    const char* text;
    std::vector<std::string> errors;
    std::optional<size_t> parameters;  // of the controller loaded, if one is
  };
  // The first text is 15 characters long, so the parser reports the end of input at column 16.
  // That message includes the JSON library's own wording, which a library update could change.
  const Case cases[] = {
      {"{\"parameters\": ",
       {"dog.json: not valid JSON: parse error at line 1, column 16: syntax error while parsing value - "
        "unexpected end of input; expected '[', '{', or a literal"},
       std::nullopt},
      {"{\"params\": {}}", {"dog.json: expected an object with a \"parameters\" object"}, std::nullopt},
      {R"({"parameters": {"Run": "bool", "Speed": "double", "Bark": 3, "": "bool"}, "layers": []})",
       {"dog.json: unknown field 'layers'",
        "dog.json: parameters.Speed: expected \"bool\", \"float\", \"int\" or \"trigger\", got \"double\"",
        "dog.json: parameters.Bark: expected \"bool\", \"float\", \"int\" or \"trigger\", got 3",
        "dog.json: parameters: a parameter has an empty name"},
       1},
      {R"({"parameters": {"Spray": "trigger", "Speed": "float"}, "motions": {"Spray": {"show": "Water", "seconds": 0},
           "Speed": {"show": "Water", "seconds": 1}, "Jump": {}}})",
       {"dog.json: motions.Spray: expected {\"show\": child name, \"seconds\": more than 0} or {\"swing\": child "
        "name, \"degrees\": -180 to 180, \"seconds\": more than 0}, got {\"show\":\"Water\",\"seconds\":0}",
        "dog.json: motions.Speed: not a trigger the parameters declare",
        "dog.json: motions.Jump: not a trigger the parameters declare"},
       2},
      {R"({"parameters": {"Spray": "trigger"}, "motions": []})", {"dog.json: motions: expected an object"}, 1},
      // A swing needs its angle, in range, and no show beside it.
      {R"({"parameters": {"Door": "trigger", "Lid": "trigger", "Gate": "trigger"}, "motions": {
           "Door": {"swing": "Leaf", "degrees": 200, "seconds": 1}, "Lid": {"swing": "Top", "seconds": 1},
           "Gate": {"swing": "Leaf", "show": "Leaf", "seconds": 1}}})",
       {"dog.json: motions.Door: expected {\"show\": child name, \"seconds\": more than 0} or {\"swing\": child "
        "name, \"degrees\": -180 to 180, \"seconds\": more than 0}, got {\"swing\":\"Leaf\",\"degrees\":200,\"seconds\":1}",
        "dog.json: motions.Lid: expected {\"show\": child name, \"seconds\": more than 0} or {\"swing\": child "
        "name, \"degrees\": -180 to 180, \"seconds\": more than 0}, got {\"swing\":\"Top\",\"seconds\":1}",
        "dog.json: motions.Gate: expected {\"show\": child name, \"seconds\": more than 0} or {\"swing\": child "
        "name, \"degrees\": -180 to 180, \"seconds\": more than 0}, got {\"swing\":\"Leaf\",\"show\":\"Leaf\",\"seconds\":1}"},
       3},
  };
  // Each case gets a new log and library, so neither messages nor a "dog" left by an earlier case
  // can affect it.
  for (const Case& c : cases) {
    hd::Log log;
    auto lines = std::make_shared<hd::MemoryLogSink>();
    log.addSink(lines);
    hd::AnimatorLibrary library;
    // "dog" is the name the controller is stored under, while "dog.json" is only used to label
    // messages. The result is false as soon as something was reported, even if a controller was
    // kept.
    EXPECT_FALSE(library.loadText("dog", c.text, "dog.json", log));
    std::vector<std::string> got;
    for (auto& l : lines->lines()) got.push_back(l.text);
    EXPECT_EQ(got, c.errors) << c.text;
    const hd::AnimatorController* dog = library.find("dog");
    // Stays empty when find returns null, which keeps "no controller" distinct from a controller
    // with no parameters.
    std::optional<size_t> loaded;
    if (dog) loaded = dog->parameters.size();
    EXPECT_EQ(loaded, c.parameters) << c.text;
  }
}

}  // namespace
