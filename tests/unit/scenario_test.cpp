// Scenario scripts: the language's syntax checks, and each command played against a small content
// folder (a lobby scene with buttons, a text, a canvas group and a behaviour that logs; a scene with
// the player's character and car and a behaviour that reads the virtual input).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/golden_state.h"
#include "app/focus_commands.h"
#include "app/input_commands.h"
#include "app/scenario_command.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/services/preferences.h"
#include "platform/packages/virtual_input.h"
#include "platform/core/standard_systems.h"
#include "platform/core/type_registry.h"
#include "temp_dir.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Logs "<name> ready" before its first frame and its message `delay` seconds of game time later;
// Announce logs the message at once.
class Announcer : public hd::Component {
 public:
  // These defaults hold when a scene gives no value; the lobby overrides both with "level ready"
  // and 2.
  std::string message = "hello";
  float delay = 1.0f;

  // The ready line is written before the sequence starts, so it comes first in the log. With the
  // lobby's delay of 2 seconds the lines fall in frames 1 and 121, numbers that many expectations
  // below are built on.
  void onStart() override {
    engine().log().info("{} ready", object().name());
    startSequence(later(), "later");
  }
  // Shared by the timed sequence and the button's call, so both write the same text and the tests
  // can tell them apart by frame alone.
  void announce() { engine().log().info("{}", message); }

 private:
  // A coroutine: it gives control back to the engine at the wait and is resumed once the game time
  // has passed. The message is read after the wait, so a change made meanwhile would show.
  hd::Sequence later() {
    co_await hd::waitSeconds(delay);
    announce();
  }
};

// Reads the virtual input as the game's controllers do: logs "<name> down" for buttons A and B in the
// frames they read pressed, "move (h, v)", "drive (t, s)" and "look (yaw, pitch, yaw rate, pitch rate)"
// in the frame the axes change, and counts
// the physics steps that saw the axes off 0.
class InputReader : public hd::Component {
 public:
  // Both counters are registered as fields below, which is how a test reads them: `state Reader`
  // prints them with the object.
  int movingSteps = 0;
  int drivingSteps = 0;

  // Counts steps and not frames, because the two do not run one to one: six frames of held
  // throttle give five steps in the move and drive test.
  void onPhysicsStep() override {
    if (input().movement() != hd::MovementAxes{}) ++movingSteps;
    if (input().drive() != hd::DriveAxes{}) ++drivingSteps;
  }
  void onFrame() override {
    // The order of the checks in this method (buttons, move, drive, look) is the order of the
    // lines within one frame, and the expected lists below depend on it.
    for (const char* name : {"A", "B"})
      if (input().buttonDown(name)) engine().log().info("{} down", name);
    // Comparing with the last value seen logs a held axis once and its return to 0 once more,
    // however many frames lie between.
    if (hd::MovementAxes m = input().movement(); m != movement_) {
      engine().log().info("move ({}, {})", m.horizontal, m.vertical);
      movement_ = m;
    }
    if (hd::DriveAxes d = input().drive(); d != drive_) {
      engine().log().info("drive ({}, {})", d.throttle, d.steering);
      drive_ = d;
    }
    if (hd::LookAxes l = input().look(); l != look_) {
      engine().log().info("look ({}, {}, {}, {})", l.yaw, l.pitch, l.yawRate, l.pitchRate);
      look_ = l;
    }
  }

 private:
  // Dereferences the result of the lookup, so an InputReader may run only on an engine that has
  // the virtual input. The fixture's engine is set up with it; a bare hd::Engine is not.
  hd::VirtualInput& input() const { return *engine().findSystem<hd::VirtualInput>(); }
  // The values last logged. They start at rest, so nothing is written until an axis first moves.
  hd::MovementAxes movement_;
  hd::DriveAxes drive_;
  hd::LookAxes look_;
};

void registerTestTypes() {
  // The registry is shared by the whole process while SetUp runs before every test. The static
  // initialiser runs its body once, so the types are not registered again.
  static bool done = [] {
    // These strings are what the scene files refer to: the component's "type", its field keys and
    // the operation in "#ann.ScenarioAnnouncer/Announce". Renaming one here means changing the
    // scenes too.
    hd::TypeRegistry::instance()
        .add<Announcer>("ScenarioAnnouncer")
        .field("message", &Announcer::message)
        .field("delay", &Announcer::delay)
        .operation("Announce", &Announcer::announce);
    hd::TypeRegistry::instance()
        .add<InputReader>("ScenarioInputReader")
        .field("movingSteps", &InputReader::movingSteps)
        .field("drivingSteps", &InputReader::drivingSteps);
    return true;
  }();
  (void)done;
}

// Ten objects in total, a number the golden state test checks. Go announces and then hides the
// menu. Locked, Frozen/Inner and Hidden/Deep are three ways for a click to be refused: the
// button's own flag, an ancestor's canvas group and an inactive ancestor. Plain has no components,
// so its state line is short enough to compare whole.
const char* kLobby = R"({
  "scene": "Lobby",
  "objects": [
    { "id": "ann", "name": "Announcer",
      "components": [ { "type": "ScenarioAnnouncer", "message": "level ready", "delay": 2 } ] },
    { "id": "canvas", "name": "Canvas", "children": [
      { "id": "menu", "name": "Menu", "components": [ { "type": "Text", "text": "Welcome \"home\"" } ] },
      { "id": "go", "name": "Go", "components": [ { "type": "Button", "onClick": [
          { "call": "#ann.ScenarioAnnouncer/Announce" }, { "call": "#menu/SetActive", "arg": false } ] } ] },
      { "name": "Locked", "components": [ { "type": "Button", "interactable": false } ] },
      { "name": "Frozen", "components": [ { "type": "CanvasGroup", "interactable": false } ], "children": [
        { "name": "Inner", "components": [ { "type": "Button" } ] } ] },
      { "name": "Hidden", "active": false, "children": [ { "name": "Deep", "components": [ { "type": "Button" } ] } ] },
      { "name": "Plain" }
    ] }
  ]
})";

// An on-foot character and a car, each marked with a HudPlayerController (the character's enabled),
// an on-screen button raising "A" and one that hands control to the car.
const char* kDrive = R"({
  "scene": "Drive",
  "objects": [
    { "name": "Reader", "components": [ { "type": "ScenarioInputReader" } ] },
    { "name": "Canvas", "children": [
      { "id": "enter", "name": "Enter", "components": [ { "type": "VirtualButton", "buttonName": "A" },
          { "type": "Button", "onClick": [ { "call": "#enter.VirtualButton/Press" } ] } ] },
      { "name": "GetIn", "components": [ { "type": "Button", "onClick": [
          { "call": "#car.HudPlayerController/SetEnabled", "arg": true },
          { "call": "#walker.HudPlayerController/SetEnabled", "arg": false } ] } ] } ] },
    { "id": "walker", "name": "Walker", "components": [ { "type": "HudPlayerController" } ] },
    { "id": "car", "name": "Car", "transform": { "position": [0, 0, 10] },
      "components": [ { "type": "HudPlayerController", "enabled": false } ] },
    { "name": "Spawn", "transform": { "position": [3, 1, -2] } },
    { "name": "Garage", "transform": { "position": [10, 0, 10] }, "children": [
      { "name": "Bay", "transform": { "position": [1, 0, 0] } } ] }
  ]
})";

// A yard with real physics: ground, a wall ahead of the character, a car with an ignition button.
const char* kYard = R"({
  "scene": "Yard",
  "objects": [
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "size": [60, 1, 60] } ] },
    { "name": "Wall", "transform": { "position": [0, 1, 6] },
      "components": [ { "type": "BoxCollider", "size": [4, 2, 1] } ] },
    { "id": "walker", "name": "Walker", "transform": { "position": [0, 0.01, 0] }, "components": [
      { "type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8 },
      { "type": "CharacterController" }, { "type": "HudPlayerController" } ] },
    { "id": "car", "name": "Car", "transform": { "position": [10, 1, 0] }, "components": [
      { "type": "BoxCollider", "center": [0, 0.3, 0], "size": [1.8, 0.8, 4.2] },
      { "type": "RigidBody", "mass": 1200 }, { "type": "CarController", "startupDelay": 1 },
      { "type": "HudPlayerController", "enabled": false } ] },
    { "name": "Canvas", "children": [
      { "name": "Ignition", "components": [ { "type": "Button", "onClick": [
          { "call": "#car.CarController/StartEngine" },
          { "call": "#car.HudPlayerController/SetEnabled", "arg": true },
          { "call": "#walker.HudPlayerController/SetEnabled", "arg": false } ] } ] } ] }
  ]
})";

// The fixture holds the content folder and play() does the rest. Tests may add or replace files
// with write() before they play, because the engine is created and reads the folder inside play().
class Scenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test components must be known before a scene that names them is loaded.
    registerTestTypes();
    // firstScene is what a bare `start` in a script loads; the other scenes are started by name.
    write("config/app.json", R"({"identifier": "com.homeday.test", "allowedHosts": ["store.homeday.example"],
      "marketWebBase": "https://store.homeday.example/apps/", "firstScene": "Lobby"})");
    write("audio/clips.json", R"({"clips": []})");
    write("animators/none.json", R"({"parameters": {}})");
    write("scenes/lobby.json", kLobby);
    write("scenes/other.json", R"({"scene": "Other", "objects": [{"name": "Elsewhere"}]})");
    write("scenes/drive.json", kDrive);
    write("scenes/yard.json", kYard);
  }

  // Creates the folders on the way and overwrites a file that exists, which lets a test replace
  // config/app.json. The temporary stream closes at the end of the statement, so the text is on
  // disk when the function returns.
  void write(const std::string& rel, const std::string& text) {
    std::filesystem::create_directories((content / rel).parent_path());
    std::ofstream(content / rel) << text;
  }

  // status is 0 for a passed run, 1 for a step that failed and 2 for a script that could not be
  // read or carried out. frames is the engine's frame count at the end, which the tests use to see
  // how far the run got.
  struct Result {
    int status;
    std::vector<std::string> lines;
    int64_t frames;
  };

  // Plays `text` on a fresh engine and data folder, as `homeday run` does, as the script `file`.
  Result play(const std::string& text, hd::ScenarioOptions options = {}, const std::string& file = "t.scenario") {
    hd::ScenarioScript script;
    std::string error;
    // A syntax error ends here, before an engine exists: the message becomes the one line of
    // output and no frame has run.
    if (!hd::parseScenarioScript(text, file, script, error)) return {2, {error}, 0};
    // A new data folder for each play keeps preferences from leaking into the next run. It is
    // declared before the engine and so outlives it, since locals are destroyed in reverse order.
    hd::test::TempDir data;
    hd::Engine engine;
    std::ostringstream out;
    hd::ScenarioRunner runner(engine, out, options);
    // The input and focus commands are not built into the runner. They have to be added before
    // run(), or scripts that use them would stop with an error.
    hd::addInputCommands(runner);
    hd::addFocusCommands(runner);
    EXPECT_TRUE(hd::setUpEngine(engine, hd::EngineSetup{content.path(), data.path(), true, nullptr}, error)) << error;
    // Handed over separately because the runner does not take it from the configuration itself; an
    // empty name makes a bare `start` a script error.
    runner.setFirstScene(engine.app().config().firstScene);
    int status = static_cast<int>(runner.run(script));
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    // The output is split into lines without their line ends, so expectations can compare a line
    // exactly.
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return {status, lines, engine.time().frame};
  }

  hd::test::TempDir content;
};

TEST(ScenarioScript, SplitsWordsQuotesAndComments) {
  hd::ScenarioScript s;
  std::string error;
  ASSERT_TRUE(hd::parseScenarioScript("# a comment line\n\n  frames 3   # three\r\n"
                                      "expect-text Canvas/Menu \"Welcome \\\"home\\\" \\\\ # not a comment\"\n"
                                      "prefs set-string name \"\"\nuntil-log \"a b\" 5",
                                      "x", s, error))
      << error;
  ASSERT_EQ(s.commands.size(), 4u);
  EXPECT_EQ(s.commands[0].line, 3);
  EXPECT_THAT(s.commands[0].args, ElementsAre("3"));
  EXPECT_THAT(s.commands[1].args, ElementsAre("Canvas/Menu", "Welcome \"home\" \\ # not a comment"));
  // text() writes the command back as a script would, quoting just the arguments that need it: the
  // path stays bare, the text gets its quotes and escapes again.
  EXPECT_EQ(s.commands[1].text(), "expect-text Canvas/Menu \"Welcome \\\"home\\\" \\\\ # not a comment\"");
  // A quoted empty string must survive as an argument of its own; dropped, it would leave the
  // command one argument short.
  EXPECT_THAT(s.commands[2].args, ElementsAre("set-string", "name", ""));
  EXPECT_EQ(s.commands[3].line, 6);
}

TEST(ScenarioScript, ACommandsTextParsesBackToTheSameCommand) {
  // Each argument holds a byte the splitter treats as a blank or as syntax.
  for (std::string arg : {"a\rb", "a\tb", "a b", "#x", "q\"", "back\\slash", "", "\r"}) {
    // The command is built by hand, written out and parsed again. Without quotes "#x" would vanish
    // as a comment, "a b" would become two arguments and the empty one would be lost. expect-log
    // is used because it takes free text.
    hd::ScenarioCommand cmd;
    cmd.line = 1;
    cmd.name = "expect-log";
    cmd.args = {arg};
    hd::ScenarioScript back;
    std::string error;
    ASSERT_TRUE(hd::parseScenarioScript(cmd.text(), "x", back, error)) << cmd.text() << ": " << error;
    ASSERT_EQ(back.commands.size(), 1u) << cmd.text();
    EXPECT_THAT(back.commands[0].args, ElementsAre(arg)) << cmd.text();
  }
}

TEST(ScenarioScript, RefusesAWrongLineWithItsNumberAndWhy) {
  // The messages share one shape: script name and line, the command as written, the argument's
  // name with its range, and what was given. The upper limits agree with each other: 86400 seconds
  // at 60 frames a second are 5184000 frames. In the `input` row ending in "0 A" one number is
  // absent, so the button's name lands on PITCH and is refused as a number.
  const struct {
    const char* line;
    const char* error;
  } cases[] = {
      {"jump 3", "x:2: unknown command 'jump'"},
      {"frames", "x:2: frames: wrong number of arguments (usage: frames N)"},
      {"frames 1.5", "x:2: frames 1.5: N must be a whole number from 0 to 5184000, got '1.5'"},
      {"frames -1", "x:2: frames -1: N must be a whole number from 0 to 5184000, got '-1'"},
      {"seconds soon", "x:2: seconds soon: S must be a number, got 'soon'"},
      {"seconds nan", "x:2: seconds nan: S must be a number, got 'nan'"},
      {"timescale -1", "x:2: timescale -1: X must be from 0 to 100, got -1"},
      {"expect-active Canvas yes", "x:2: expect-active Canvas yes: the state must be true|false, got 'yes'"},
      {"prefs wipe", "x:2: prefs wipe: the first word must be clear|set-int|set-string|print, got 'wipe'"},
      {"prefs set-int level 3000000000", "x:2: prefs set-int level 3000000000: N must be a whole number from -2147483648 to 2147483647, got '3000000000'"},
      {"prefs clear now", "x:2: prefs clear now: takes nothing after clear (usage:"},
      {"ads fill all maybe", "x:2: ads fill all maybe: the last word must be on|off, got 'maybe'"},
      {"ads finish done", "x:2: ads finish done: the result must be complete|skip|close, got 'done'"},
      {"move 2 0 1", "x:2: move 2 0 1: H must be from -1 to 1, got 2"},
      {"move 0 -1.5 1", "x:2: move 0 -1.5 1: V must be from -1 to 1, got -1.5"},
      {"move 0 0 -1", "x:2: move 0 0 -1: S must be from 0 to 86400, got -1"},
      {"drive 0 2 1", "x:2: drive 0 2 1: STEER must be from -1 to 1, got 2 (usage: drive THROTTLE STEER S)"},
      {"drive full 0 1", "x:2: drive full 0 1: THROTTLE must be a number, got 'full'"},
      {"drive 1 0", "x:2: drive 1 0: wrong number of arguments (usage: drive THROTTLE STEER S)"},
      {"input 1 0 0 0 0 A",
       "x:2: input 1 0 0 0 0 A: wrong number of arguments (usage: input N H V THROTTLE STEER YAWRATE PITCHRATE YAW PITCH "
       "[BUTTON...])"},
      {"input -1 0 0 0 0 0 0 0 0", "x:2: input -1 0 0 0 0 0 0 0 0: N must be a whole number from 0 to 5184000, got '-1'"},
      {"input 1 0 0 0 1.5 0 0 0 0 A", "x:2: input 1 0 0 0 1.5 0 0 0 0 A: STEER must be from -1 to 1, got 1.5"},
      {"input 1 0 0 0 0 0 -2 0 0", "x:2: input 1 0 0 0 0 0 -2 0 0: PITCHRATE must be from -1 to 1, got -2"},
      {"input 1 0 0 0 0 0 0 4000 0", "x:2: input 1 0 0 0 0 0 0 4000 0: YAW must be from -3600 to 3600, got 4000"},
      {"input 1 0 0 0 0 0 0 0 A", "x:2: input 1 0 0 0 0 0 0 0 A: PITCH must be a number, got 'A'"},
      {"input 1 0 0 0 0 0 0 0 0 A \"\"", "x:2: input 1 0 0 0 0 0 0 0 0 A \"\": a BUTTON must not be empty"},
      {"button", "x:2: button: wrong number of arguments (usage: button NAME)"},
      {"button \"\"", "x:2: button \"\": NAME must not be empty"},
      {"teleport A B", "x:2: teleport A B: wrong number of arguments (usage: teleport PATH)"},
      {"focus gone", "x:2: focus gone: the first word must be lost|back, got 'gone'"},
      {"expect-log \"open", "x:2: a quoted string is not closed"},
      {"expect-log \"a\"b", "x:2: a quoted string must be followed by a blank"},
      {"expect-log a\"b\"", "x:2: a quote inside a word; quote the whole argument"},
      {"expect-log \"a\\n\"", "x:2: a \\ in a quoted string must be followed by \" or \\"},
      {"expect-no-log ready -1", "x:2: expect-no-log ready -1: FRAMES must be a whole number from 0 to 5184000, got '-1'"},
      {"expect-no-log", "x:2: expect-no-log: wrong number of arguments (usage: expect-no-log \"TEXT\" [FRAMES])"},
      {"expect-log-count ready many", "x:2: expect-log-count ready many: N must be a whole number from 0 to 2147483647"},
      {"expect-log-at ready", "x:2: expect-log-at ready: wrong number of arguments (usage: expect-log-at \"TEXT\" FRAME)"},
      {"expect-log-at ready 1.5", "x:2: expect-log-at ready 1.5: FRAME must be a whole number"},
      {"expect-state-hash \"\"", "x:2: expect-state-hash \"\": FILE must not be empty"},
      {"#! --content elsewhere", "x:2: options (#! ...) go on the script's first line"},
  };
  for (const auto& c : cases) {
    hd::ScenarioScript s;
    std::string error;
    // The wrong line stands between two good ones, so the "x:2" in each message proves that the
    // line is counted and not assumed. One bad line refuses the whole script.
    EXPECT_FALSE(hd::parseScenarioScript(std::string("frames 1\n") + c.line + "\nframes 2", "x", s, error)) << c.line;
    // A substring is enough here, which is why some rows leave out the end of the message.
    EXPECT_THAT(error, HasSubstr(c.error)) << c.line;
  }
}

TEST(ScenarioScript, AHeaderLineGivesTheScriptsOwnContentAndDataFolders) {
  hd::ScenarioScript s;
  std::string error;
  ASSERT_TRUE(hd::parseScenarioScript("#! --data-dir \"saved games\" --content ../content  # the game's\nframes 1", "x", s, error))
      << error;
  EXPECT_EQ(s.contentDir, "../content");
  EXPECT_EQ(s.dataDir, "saved games");
  ASSERT_EQ(s.commands.size(), 1u);
  EXPECT_EQ(s.commands[0].line, 2);

  // The same script object is parsed into again on purpose: the folders of the earlier header must
  // be cleared and not carried over.
  ASSERT_TRUE(hd::parseScenarioScript("# no header\nframes 1", "x", s, error)) << error;
  EXPECT_EQ(s.contentDir, "");
  EXPECT_EQ(s.dataDir, "");

  const struct {
    const char* header;
    const char* error;
  } cases[] = {
      {"#!", "x:1: the header line names no options (usage: #! [--content DIR] [--data-dir DIR])"},
      {"#! --frame-time 0.1", "x:1: the header line takes --content DIR and --data-dir DIR, not '--frame-time'"},
      {"#! --content", "x:1: --content wants a folder"},
      {"#! --content \"\"", "x:1: --content wants a folder"},
      {"#! --content a --content b", "x:1: --content is given twice"},
      {"#! --content \"a", "x:1: a quoted string is not closed"},
      {"  #! --content a", "x:1: options (#! ...) go on the script's first line"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(hd::parseScenarioScript(std::string(c.header) + "\nframes 1", "x", s, error)) << c.header;
    EXPECT_EQ(error, c.error) << c.header;
  }
}

TEST_F(Scenario, PlaysAScriptAndPrintsEveryDebugLineAsWritten) {
  // The click runs frame 2 itself, so its "level ready" is F2. until-log does not settle for that
  // earlier line: it plays on until the timer writes a new one in F121, 120 frames after frame 1.
  // The `prefs print` and `state` lines carry no frame prefix.
  Result r = play(R"(
prefs set-int level 3
prefs set-string name "Ann Lee"
start
frames 1
expect-log "Announcer ready"
expect-active Canvas/Menu true
expect-text Canvas/Menu "Welcome \"home\""
click Canvas/Go
expect-log "level ready"
expect-active Canvas/Menu false
until-log "level ready"
prefs print
expect-pref level 3
expect-pref name "Ann Lee"
state Canvas/Plain
)");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.lines, ElementsAre("F1 I Announcer ready", "F2 I level ready", "F121 I level ready", "pref level=3",
                                   "pref name=Ann Lee",
                                   R"({"active":true,"activeInHierarchy":true,"components":[],"layer":0,"name":"Plain",)"
                                   R"("path":"Canvas/Plain","position":[0.0,0.0,0.0],"rotation":[0.0,0.0,0.0],"tag":"Untagged"})"));
  EXPECT_EQ(r.frames, 121);
}

TEST_F(Scenario, TheSameScriptPrintsTheSameLinesRunAfterRun) {
  // Mixes what could differ between runs: a timer that fires, a click, two scene changes and a
  // second timer. Each play() has its own engine and data folder, so equal output means nothing
  // depends on the wall clock or on an earlier run.
  const std::string script = "start\nseconds 2.5\nclick Canvas/Go\nstart Other\nstart\nframes 130\nprefs print\n";
  Result first = play(script);
  EXPECT_EQ(first.status, 0);
  EXPECT_GE(first.lines.size(), 4u);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(play(script).lines, first.lines);
}

TEST_F(Scenario, SecondsCountGameTimeAndFixedFramesAtTimeScaleZero) {
  // One second is 60 frames at scale 1, 120 at 0.5 and 30 at 2, as the game's clock runs slower or
  // faster. At scale 0 game time stands still, so waiting for it would not end; the frames are
  // then counted at their fixed length. A fraction is rounded up: 0.01 seconds still take one
  // frame. `start` runs none.
  const struct {
    const char* script;
    int64_t frames;
  } cases[] = {
      {"seconds 1", 60},
      {"seconds 0", 0},
      {"seconds 0.01", 1},
      {"timescale 0.5\nseconds 1", 120},
      {"timescale 2\nseconds 1", 30},
      {"timescale 0\nseconds 1", 60},
      {"frames 7", 7},
      {"timescale 0\nuntil-log \"never\" 0.5", 30},
  };
  for (const auto& c : cases) {
    Result r = play(std::string("start\n") + c.script);
    EXPECT_EQ(r.frames, c.frames) << c.script;
  }
}

TEST_F(Scenario, AFailedStepStopsTheRunNamingTheLineAndWhatWasSeen) {
  const struct {
    const char* script;
    int status;
    const char* last;
  } cases[] = {
      {"expect-log \"level ready\"", 1,
       "t.scenario:3: expect-log \"level ready\": none of the 1 lines written since the previous expect-log contains it"},
      {"expect-active Canvas/Menu false", 1, "t.scenario:3: expect-active Canvas/Menu false: it is active"},
      {"expect-active Canvas/Hidden/Deep true", 1,
       "t.scenario:3: expect-active Canvas/Hidden/Deep true: it is inactive: it is switched on, but an ancestor is off"},
      {"expect-active Canvas/Nope true", 1, "t.scenario:3: expect-active Canvas/Nope true: no object at 'Canvas/Nope'"},
      {"expect-text Canvas/Menu Welcome", 1, "t.scenario:3: expect-text Canvas/Menu Welcome: it reads \"Welcome \\\"home\\\"\""},
      {"expect-text Canvas/Go x", 1, "t.scenario:3: expect-text Canvas/Go x: the object has no Text"},
      {"expect-pref level 3", 1, "t.scenario:3: expect-pref level 3: it is not set"},
      {"click Canvas/Locked", 1, "t.scenario:3: click Canvas/Locked: "},
      {"click Canvas/Frozen/Inner", 1, "t.scenario:3: click Canvas/Frozen/Inner: "},
      {"click Canvas/Hidden/Deep", 1, "t.scenario:3: click Canvas/Hidden/Deep: "},
      {"click Canvas/Plain", 1, "t.scenario:3: click Canvas/Plain: the object has no Button"},
      {"until-log \"never\" 1", 1, "t.scenario:3: until-log never 1: no line contained it within 1 s (60 frames)"},
      {"start Nowhere", 1, "t.scenario:3: start Nowhere: scene 'Nowhere' could not be loaded"},
      {"teleport Canvas/Plain", 1,
       "t.scenario:3: teleport Canvas/Plain: no enabled HudPlayerController on an active object: nothing is marked as "
       "the player's character or car"},
      {"teleport Nowhere", 1, "t.scenario:3: teleport Nowhere: no object at 'Nowhere'"},
      {"services status ok", 2,
       "t.scenario:3: services status ok: 'services' needs the dependency check service, which this build does not have"},
      {"ads fill all on", 2, "t.scenario:3: ads fill all on: 'ads' needs the ads service, which this build does not have"},
  };
  for (const auto& c : cases) {
    // The 500 frames after the step are the trap: the slowest case uses about 61 frames, so a
    // count of 400 or more can come only from a run that did not stop.
    Result r = play(std::string("start\nframes 1\n") + c.script + "\nframes 500\n");
    EXPECT_EQ(r.status, c.status) << c.script;
    ASSERT_FALSE(r.lines.empty()) << c.script;
    EXPECT_THAT(r.lines.back(), HasSubstr(c.last)) << c.script;
    EXPECT_LT(r.frames, 400) << c.script << ": the run went on after the failure";
  }
}

TEST_F(Scenario, AButtonReadsPressedInTheOneFrameItsCommandOrItsOnScreenClickRuns) {
  // `button` and `click` each run a frame of their own: 1, A in 2, then 3 and 4, the click in 5,
  // 6, and B in 7. The on-screen button's Press reaches the reader in the click's own frame. Each
  // name is logged once, so no press lasts into the next frame.
  Result r = play("start Drive\nframes 1\nbutton A\nframes 2\nclick Canvas/Enter\nframes 1\nbutton B\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.lines, ElementsAre("F2 I A down", "F5 I A down", "F7 I B down"));
  EXPECT_EQ(r.frames, 7);
}

TEST_F(Scenario, MoveAndDriveHoldTheAxesForTheirFramesAndLetGoAfter) {
  Result r = play(R"(
start Drive
frames 1
move 0.5 -1 0.05
frames 1
drive -1 0.25 0.1
move 1 0 0
frames 1
state Reader
)");
  EXPECT_EQ(r.status, 0);
  // 0.05 s is 3 frames (2-4), 0.1 s is 6 (6-11); S = 0 sets and lets go before any frame sees it.
  // Physics steps fell in frames 2, 3, 4 and 6, 8, 9, 10, 11 of those.
  ASSERT_EQ(r.lines.size(), 5u);
  // The return to 0 is logged in the frame after the hold ends, F5 and F12, since that is the
  // first one in which the reader sees it. The dump writes fields in alphabetical order, so
  // drivingSteps comes before movingSteps.
  EXPECT_THAT(r.lines, ElementsAre("F2 I move (0.5, -1)", "F5 I move (0, 0)", "F6 I drive (-1, 0.25)",
                                   "F12 I drive (0, 0)", HasSubstr(R"("drivingSteps":5,"movingSteps":3)")));
  EXPECT_EQ(r.frames, 12);
}

// `input` is the player's hardware as a recorded session saw it: the axes and the camera's stick rates
// from the next sample on until the next `input`, the buttons and the mouse's camera turn at the next
// sample only (a press the click's frame makes too is one; a `look` in the same frame adds to the turn).
TEST_F(Scenario, InputReportsAsTheDeviceFromTheNextSampleOnItsButtonsAndTurnsOnce) {
  // The first number is how many frames the command runs. `input 0` therefore sets the device and
  // leaves the frame to the next command: its A and the click's A meet in F5 and are logged once.
  // In the same way its yaw of 2 meets `look 1 1` in F11, giving 2 + 1 = 3 and 0 + 1 = 1. In F10
  // the turn of F9 is gone while the stick rates hold.
  Result r = play(R"(
start Drive
frames 1
input 3 0.5 -1 0 0 0 0 0 0 A B
input 0 0 0 1 0.25 0 0 0 0 A
click Canvas/Enter
frames 2
input 1 0.1 0 1 0.25 0 0 0 0
input 2 0.1 0 1 0.25 0.5 -1 1.35 -0.3
input 0 0.1 0 1 0.25 0 0 2 0
look 1 1
input 1 0.1 0 1 0.25 0 0 0 0
)");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.lines, ElementsAre("F2 I A down", "F2 I B down", "F2 I move (0.5, -1)", "F5 I A down", "F5 I move (0, 0)",
                                   "F5 I drive (1, 0.25)", "F8 I move (0.1, 0)", "F9 I look (1.35, -0.3, 0.5, -1)",
                                   "F10 I look (0, 0, 0.5, -1)", "F11 I look (3, 1, 0, 0)", "F12 I look (0, 0, 0, 0)"));
  EXPECT_EQ(r.frames, 12);
}

// The window's focus outside a level: the game stands still (one line) until the focus is back (one
// line); a second loss while standing still and a return with nothing stopped say nothing.
TEST_F(Scenario, FocusLostOutsideALevelStandsStillUntilItIsBack) {
  // Both lines carry F2, the last frame run before the loss, because the focus commands run no
  // frame themselves.
  Result r = play(R"(
start Drive
frames 2
focus lost
focus lost
focus back
focus back
frames 1
)");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.lines, ElementsAre("F2 I The window lost the focus: the game waits for it to come back",
                                   "F2 I The window has the focus again: the game goes on"));
}

TEST_F(Scenario, TeleportPutsThePlayersObjectAtTheTargetAndRunsNoFrame) {
  // Which object is moved depends on whose HudPlayerController is enabled: the walker's at first,
  // the car's after GetIn has switched them. The second teleport must leave the walker alone.
  Result r = play(R"(
start Drive
teleport Spawn
state Walker
click Canvas/GetIn
teleport Garage/Bay
state Car
state Walker
)");
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_THAT(r.lines[0], HasSubstr(R"("name":"Walker","path":"Walker","position":[3.0,1.0,-2.0])"));
  // Bay is at (1, 0, 0) inside Garage at (10, 0, 10), so its world position is (11, 0, 10); using
  // the local one would put the car at (1, 0, 0).
  EXPECT_THAT(r.lines[1], HasSubstr(R"("name":"Car","path":"Car","position":[11.0,0.0,10.0])"))
      << "the car is the player's once its controller is the enabled one; the target's world position counts";
  EXPECT_THAT(r.lines[2], HasSubstr(R"("position":[3.0,1.0,-2.0])")) << "the character stays where it was";
  EXPECT_EQ(r.frames, 1) << "only the click ran a frame";
}

// The world position a `state` line shows.
glm::vec3 positionIn(const std::string& stateLine) {
  const auto at = stateLine.find("\"position\":[");
  // A line without a position gives NaN on each axis. Comparisons with NaN are false, so the
  // checks on it fail and no made-up zero gets through.
  if (at == std::string::npos) return glm::vec3(NAN);
  glm::vec3 p;
  // 12 is the length of the searched text, from its opening quote to the bracket, so reading
  // starts at the first number.
  std::sscanf(stateLine.c_str() + at + 12, "%f,%f,%f", &p.x, &p.y, &p.z);
  return p;
}

TEST_F(Scenario, MoveWalksTheCharacterUntilTheWallAndDriveDrivesTheStartedCar) {
  // The six `state` lines become at[0] to at[5]: the walker at rest, after one second and at the
  // wall, then the car during start-up, after driving and after the teleport. Adding one in the
  // middle shifts the indices below. The first half second lets the walker, placed slightly above
  // the ground, settle.
  Result r = play(R"(
start Yard
seconds 0.5
state Walker
move 0 1 1
state Walker
move 0 1 4
state Walker
click Canvas/Ignition
drive 1 0 0.9
state Car
drive 1 0 2
state Car
teleport Walker
state Car
)");
  ASSERT_EQ(r.status, 0) << r.lines.back();
  std::vector<glm::vec3> at;
  // Log lines from the game may stand between the dumps, so the lines are picked by their content
  // and not by their place.
  for (auto& l : r.lines)
    if (l.find("\"position\"") != std::string::npos) at.push_back(positionIn(l));
  ASSERT_EQ(at.size(), 6u);
  EXPECT_NEAR(at[0].y, 0.0f, 0.05f) << "the character stands on the ground";
  EXPECT_GT(at[1].z, at[0].z + 1.0f) << "a second of full forward input walks it forward";
  // The wall is 1 thick around z = 6, so its near face is at 5.5. The capsule's radius of 0.3
  // stops its centre at 5.2, with 0.05 allowed for the solver.
  EXPECT_LT(at[2].z, 5.5f - 0.3f + 0.05f) << "the wall stops it";
  EXPECT_GT(at[2].z, 4.5f);
  // The delay is 1 second, and the click's frame plus 0.9 seconds of throttle stay below it. A
  // longer first drive would let the car move off before this dump.
  EXPECT_NEAR(at[3].z, 0.0f, 0.05f) << "full throttle does nothing within the engine's start-up delay";
  EXPECT_GT(at[4].z, 1.5f) << "then it drives";
  EXPECT_NEAR(at[5].x, at[2].x, 0.01f) << "teleport moves the car, the player's now, to the character";
}

TEST_F(Scenario, AClickRefusedByTheButtonSaysWhy) {
  // Both clicks are refused, each for its own reason: Locked by its own flag, Inner by the canvas
  // group on its parent. The message has to name the right one, since the button itself looks
  // usable in the second case.
  Result locked = play("start\nclick Canvas/Locked");
  Result frozen = play("start\nclick Canvas/Frozen/Inner");
  ASSERT_FALSE(locked.lines.empty());
  ASSERT_FALSE(frozen.lines.empty());
  EXPECT_THAT(locked.lines.back(), HasSubstr("interactable"));
  EXPECT_THAT(frozen.lines.back(), HasSubstr("canvas group"));
}

TEST_F(Scenario, StartWithoutAFirstSceneIsAScriptError) {
  // Replaces the fixture's configuration with one that lacks firstScene. The engine still sets up;
  // it is the bare `start` that has nothing to load, and that is an error in the script (2), not a
  // failed expectation (1).
  write("config/app.json", R"({"identifier": "com.homeday.test", "allowedHosts": ["store.homeday.example"],
      "marketWebBase": "https://store.homeday.example/apps/"})");
  Result r = play("start");
  EXPECT_EQ(r.status, 2);
  EXPECT_THAT(r.lines.back(), HasSubstr("names no first scene"));
}

TEST_F(Scenario, ExpectLogOnlySeesLinesSinceThePreviousOne) {
  Result r = play("start\nframes 1\nexpect-log ready\nexpect-log ready\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.lines.back(), HasSubstr("t.scenario:4:"));
}

TEST_F(Scenario, ExpectLogFindsLinesInTheOrderTheyWereWritten) {
  // The start hook writes "Announcer ready"; the click writes "level ready" after it.
  EXPECT_EQ(play("start\nframes 1\nclick Canvas/Go\nexpect-log \"Announcer ready\"\nexpect-log \"level ready\"\n").status, 0);
  Result reversed = play("start\nframes 1\nclick Canvas/Go\nexpect-log \"level ready\"\nexpect-log \"Announcer ready\"\n");
  EXPECT_EQ(reversed.status, 1);
  EXPECT_THAT(reversed.lines.back(), HasSubstr("t.scenario:5:"));
}

// The lobby writes "Announcer ready" in frame 1 and "level ready" in frame 121; a click on Go writes
// "level ready" in the click's frame.
TEST_F(Scenario, LogChecksSayWhatWasWrittenWhereAndHowOften) {
  // Traced from the timer: after 100 frames, frame 121 is the 21st of the 300 asked for, and the
  // run stops there. With a number of frames, expect-no-log ignores older lines: the ready line of
  // frame 1 does not fail the 300 that follow, which end at 301. expect-log-count and
  // expect-log-at do look back over the whole run, whatever expect-log has matched.
  const struct {
    const char* script;
    int status;
    const char* last;   // the failure message, or null when the script passes
    int64_t frames;     // frames run by the end (or -1: not checked)
  } cases[] = {
      // expect-no-log: since the line the previous expect-log matched...
      {"frames 1\nexpect-no-log \"level ready\"", 0, nullptr, 1},
      {"frames 1\nexpect-no-log ready", 1,
       "expect-no-log ready: a line written since the previous expect-log contains it: F1 I Announcer ready", 1},
      {"frames 1\nexpect-log \"Announcer ready\"\nexpect-no-log Announcer", 0, nullptr, 1},
      // ...or in the frames it runs, stopping at the first that writes it.
      {"expect-no-log \"level ready\" 120", 0, nullptr, 120},
      {"expect-no-log \"level ready\" 0", 0, nullptr, 0},
      {"frames 100\nexpect-no-log \"level ready\" 300", 1,
       "a line written in frame 21 of the 300 contains it: F121 I level ready", 121},
      {"frames 1\nexpect-no-log \"Announcer ready\" 300", 0, nullptr, 301},
      // expect-log-count: every line written so far.
      {"frames 1\nclick Canvas/Go\nframes 150\nexpect-log-count \"level ready\" 2", 0, nullptr, -1},
      {"frames 1\nclick Canvas/Go\nframes 150\nexpect-log-count \"level ready\" 3", 1,
       "expect-log-count \"level ready\" 3: 2 lines written so far contain it (frames 2 and 121), not 3", -1},
      {"frames 1\nexpect-log-count ready 2", 1, "1 line written so far contains it (frame 1), not 2", -1},
      {"frames 1\nexpect-log-count nobody 0", 0, nullptr, -1},
      {"frames 1\nexpect-log-count nobody 1", 1, "no line written so far contains it, not 1", -1},
      // expect-log-at: the frame a line carries.
      {"frames 130\nexpect-log-at \"level ready\" 121\nexpect-log-at \"Announcer ready\" 1", 0, nullptr, -1},
      {"frames 130\nexpect-log-at \"level ready\" 120", 1,
       "expect-log-at \"level ready\" 120: no line of frame 120 contains it; lines of frame 121 do", -1},
      {"frames 130\nexpect-log-at nobody 5", 1, "no line of frame 5 contains it, nor any other", -1},
      {"frames 130\nexpect-log-at \"level ready\" 500", 1, "frame 500 has not run yet: the last frame run is 130", -1},
  };
  for (const auto& c : cases) {
    Result r = play(std::string("start\n") + c.script + "\n");
    EXPECT_EQ(r.status, c.status) << c.script;
    if (c.last) {
      ASSERT_FALSE(r.lines.empty()) << c.script;
      EXPECT_THAT(r.lines.back(), HasSubstr(c.last)) << c.script;
    }
    // The count is compared only where it says something about the command, that is how many
    // frames expect-no-log ran before it passed or stopped.
    if (c.frames >= 0) {
      EXPECT_EQ(r.frames, c.frames) << c.script;
    }
  }
}

TEST_F(Scenario, EachScriptRunsInTheFoldersItsHeaderNames) {
  // A second content folder inside the lobby's, whose first scene is Other.
  write("second/config/app.json", R"({"identifier": "com.homeday.test", "allowedHosts": ["store.homeday.example"],
      "marketWebBase": "https://store.homeday.example/apps/", "firstScene": "Other"})");
  write("second/audio/clips.json", R"({"clips": []})");
  write("second/animators/none.json", R"({"parameters": {}})");
  write("second/scenes/other.json", R"({"scene": "Other", "objects": [{"name": "Elsewhere"}]})");
  // The folders in a header are taken relative to the script's own folder, so "." is the content
  // folder the scripts lie in.
  write("lobby.scenario", "#! --content .\nstart\nframes 1\nexpect-log \"Announcer ready\"\n");
  write("other.scenario", "#! --content second --data-dir saved\nstart\nexpect-active Elsewhere true\nprefs set-int visits 2\n");
  // Reads the preference that other.scenario stored, so it passes only if both share the folder
  // "saved" and it is played after that script. Its header also gives the options in the other
  // order.
  write("again.scenario", "#! --data-dir saved --content second\nexpect-pref visits 2\n");
  write("nowhere.scenario", "#! --content missing\nframes 1\n");
  auto path = [&](const char* name) { return (content.path() / name).string(); };

  hd::CommandOptions options;  // no --content: each script's header gives its own
  std::ostringstream out, err;
  // The order of the list matters: again.scenario depends on what other.scenario leaves behind.
  // The result is 0 because all three pass.
  EXPECT_EQ(hd::runScenarioCommand(options, {path("lobby.scenario"), path("other.scenario"), path("again.scenario")}, out, err), 0)
      << out.str() << err.str();
  EXPECT_TRUE(std::filesystem::exists(content.path() / "saved" / hd::Preferences::kFileName))
      << "the data folder is the header's, kept after the run";

  std::ostringstream out2, err2;
  EXPECT_EQ(hd::runScenarioCommand(options, {path("lobby.scenario"), path("nowhere.scenario")}, out2, err2), 2);
  EXPECT_EQ(out2.str(), "") << "a wrong header stops the run before anything plays";
  EXPECT_THAT(err2.str(), HasSubstr("nowhere.scenario:1: --content missing: no such folder ("));
}

// Golden files lie beside the script; the lobby writes "level ready" at frame 121 (a click on Go at
// once, and hides the menu).
TEST_F(Scenario, ExpectStateHashComparesTheWholeStateWithTheStoredOneAndSaysWhatChanged) {
  // A full path is given as the script's name because golden files are looked up beside the
  // script; with the default "t.scenario" they would not be in the content folder.
  const std::string file = (content.path() / "t.scenario").string();
  const std::string script = "start\nframes 130\nexpect-state-hash lobby.golden\n";
  hd::ScenarioOptions refresh;
  // In this mode expect-state-hash writes the file and does not compare, so the step passes. The
  // plays after it run without the flag and compare.
  refresh.refreshGolden = true;
  Result wrote = play(script, refresh, file);
  EXPECT_EQ(wrote.status, 0);
  ASSERT_FALSE(wrote.lines.empty());
  EXPECT_THAT(wrote.lines.back(), HasSubstr("lobby.golden: 10 objects, total "));
  EXPECT_EQ(play(script, {}, file).status, 0) << "the same run leaves the same state";

  // The first script also ends at frame 130 (1, the click's own frame, then 128), so the hidden
  // menu is the one difference left. The second swaps ten objects for one; the message names eight
  // of those gone and counts the other two. The third asks for a file that was not written.
  const struct {
    const char* script;
    const char* what;
  } cases[] = {
      {"start\nframes 1\nclick Canvas/Go\nframes 128\nexpect-state-hash lobby.golden", "1 changed: Canvas/Menu (itself)"},
      {"start\nframes 130\nstart Other\nexpect-state-hash lobby.golden",
       "1 new: Elsewhere; 10 gone: Announcer; Canvas; Canvas/Menu; Canvas/Go; Canvas/Locked; Canvas/Frozen; "
       "Canvas/Frozen/Inner; Canvas/Hidden; and 2 more"},
      {"start\nexpect-state-hash nothing.golden", "there is no "},
  };
  for (const auto& c : cases) {
    Result r = play(c.script, {}, file);
    EXPECT_EQ(r.status, 1) << c.script;
    ASSERT_FALSE(r.lines.empty()) << c.script;
    EXPECT_THAT(r.lines.back(), HasSubstr(c.what)) << c.script;
    EXPECT_THAT(r.lines.back(), HasSubstr("scripts/refresh-golden")) << c.script << ": the message says how to refresh";
  }
  // Plays the first case again to check the parts of the message that hold for a difference: the
  // place in the script and the advice on what to do.
  Result changed = play(cases[0].script, {}, file);
  EXPECT_THAT(changed.lines.back(), HasSubstr("t.scenario:5: expect-state-hash lobby.golden: the state differs from "));
  EXPECT_THAT(changed.lines.back(), HasSubstr("if the change is meant, refresh the file with scripts/refresh-golden and commit it"));

  // A file that cannot be read must fail the step and point at the bad line; it must not be taken
  // for a difference in the game's state.
  write("damaged.golden", "# a hand-edited file\ntotal 12345\n");
  Result damaged = play("start\nexpect-state-hash damaged.golden", {}, file);
  EXPECT_EQ(damaged.status, 1);
  EXPECT_THAT(damaged.lines.back(), HasSubstr("damaged.golden: line 2: the total is not a 16-digit hexadecimal hash"));
}

TEST(GoldenState, ReadsWhatItWritesAndNamesTheComponentsThatChanged) {
  hd::GoldenState stored;
  stored.total = 0x0123456789abcdef;
  // An entry is a key, the object's own hash and a hash for each component. "Coin [2]" is a second
  // object under the same name, which needs a key of its own to be compared.
  stored.entries = {{"Player", 1, {{"Transform", 2}, {"Animator", 3}}}, {"Coin", 4, {}}, {"Coin [2]", 5, {}}};
  hd::GoldenState read;
  std::string error;
  ASSERT_TRUE(hd::parseGoldenState(hd::formatGoldenState(stored), read, error)) << error;
  EXPECT_EQ(read.total, stored.total);
  ASSERT_EQ(read.entries.size(), 3u);
  EXPECT_EQ(read.entries[0].components, stored.entries[0].components);
  EXPECT_EQ(read.entries[2].key, "Coin [2]");

  hd::GoldenState now = stored;
  // The two hashes are reported differently: a changed component is named in the brackets, a
  // changed object hash reads "(itself)". Coin [2] is untouched and must not be listed.
  now.entries[0].components[1].second = 9;  // the animator's state
  now.entries[1].objectHash = 8;            // the coin itself
  EXPECT_EQ(hd::describeGoldenDifference(stored, now), "2 changed: Player (Animator); Coin (itself)");
  now.entries[0].components.push_back({"AudioSource", 7});
  now.entries.pop_back();
  // The last argument limits how many names each list shows: of the two changed objects one is
  // named and one counted, while the total in front stays 2. A component present on one side only,
  // here AudioSource, counts as a change of its object.
  EXPECT_EQ(hd::describeGoldenDifference(stored, now, 1), "2 changed: Player (Animator, AudioSource); and 1 more; 1 gone: Coin [2]");

  // In this format a line indented by two blanks is a component of the object above it, and the
  // total comes once, before the objects. The "g" in the third row makes a digit that is not
  // hexadecimal in a hash of the right length.
  const struct {
    const char* text;
    const char* error;
  } damaged[] = {
      {"0123456789abcdef Player\n", "no \"total\" line"},
      {"total 0123456789abcdef\n  0123456789abcdef Transform\n", "line 2: a component before any object"},
      {"total 0123456789abcdef\n0123456789abcdeg Player\n", "line 2: the hash is not 16 hexadecimal digits"},
      {"total 0123456789abcdef\n0123456789abcdef\n", "line 2: wants HASH NAME"},
      {"total 0123456789abcdef\ntotal 0123456789abcdef\n", "line 2: the total comes once, before the objects"},
  };
  for (const auto& d : damaged) {
    EXPECT_FALSE(hd::parseGoldenState(d.text, read, error)) << d.text;
    EXPECT_EQ(error, d.error) << d.text;
  }
}

TEST_F(Scenario, ExpectFieldComparesAFieldAsTheStateDumpWritesIt) {
  // Numbers are compared by value: the script's 2 matches a field the dump writes as 2.0. A wrong
  // value or an unknown name fails the step (1), and the message lists the fields the type has; an
  // argument without a dot is a mistake in the script (2).
  const struct {
    const char* line;
    int status;
    const char* last;
  } cases[] = {
      {"expect-field Announcer ScenarioAnnouncer.message \"level ready\"", 0, nullptr},
      {"expect-field Announcer ScenarioAnnouncer.delay 2", 0, nullptr},
      {"expect-field Canvas/Locked Button.interactable false", 0, nullptr},
      {"expect-field Canvas/Frozen CanvasGroup.alpha 1", 0, nullptr},
      {"expect-field Announcer ScenarioAnnouncer.delay 2.5", 1, "expect-field Announcer ScenarioAnnouncer.delay 2.5: it is 2.0"},
      {"expect-field Announcer ScenarioAnnouncer.message hello", 1, "it is \"level ready\""},
      {"expect-field Announcer ScenarioAnnouncer.volume 1", 1,
       "ScenarioAnnouncer has no field 'volume' (ScenarioAnnouncer has: message, delay)"},
      {"expect-field Canvas/Plain Button.interactable true", 1, "the object has no Button"},
      {"expect-field Canvas/Nope Button.interactable true", 1, "no object at 'Canvas/Nope'"},
      {"expect-field Announcer delay 2", 2, "wants TYPE.FIELD"},
  };
  for (const auto& c : cases) {
    Result r = play(std::string("start\nframes 1\n") + c.line + "\n");
    EXPECT_EQ(r.status, c.status) << c.line;
    if (c.last) {
      EXPECT_THAT(r.lines.back(), HasSubstr(c.last)) << c.line;
    }
  }
}

TEST_F(Scenario, APackageCommandRunsOnceItsPackageAddsIt) {
  hd::ScenarioScript script;
  std::string error;
  // The parser accepts `push` although no runner exists yet: syntax is checked on its own, and
  // whether a command can be carried out is found when it runs.
  ASSERT_TRUE(hd::parseScenarioScript("push message \"Mum\"\nframes 2", "p", script, error));
  hd::Engine engine;
  std::ostringstream out;
  hd::ScenarioRunner runner(engine, out);
  std::vector<std::string> got;
  // The handler gets the arguments without the command's name. It captures locals by reference,
  // which is fine as long as run() is called while they are alive, as it is here.
  runner.addCommand("push", [&](hd::ScenarioRunner& r, const hd::ScenarioCommand& c) {
    got = c.args;
    r.runFrames(1);
    return hd::ScenarioRunner::Outcome::ok();
  });
  EXPECT_EQ(runner.run(script), hd::ScenarioStatus::Passed);
  EXPECT_THAT(got, ElementsAre("message", "Mum"));
  // One frame from the handler and two from the script: frames run inside a command count in the
  // same total.
  EXPECT_EQ(engine.time().frame, 3);
}

TEST(ScenarioInput, InputCommandsOnAnEngineWithoutTheVirtualInputAreAScriptError) {
  hd::ScenarioScript script;
  std::string error;
  ASSERT_TRUE(hd::parseScenarioScript("frames 1\nmove 1 0 1\nframes 2", "p", script, error));
  // A bare engine, without setUpEngine, has no virtual input. The commands can still be added and
  // the script still parses, so the lack shows only when `move` is reached.
  hd::Engine engine;
  std::ostringstream out;
  hd::ScenarioRunner runner(engine, out);
  hd::addInputCommands(runner);
  // The run ends as a script error with one line of output. `frames 1` has been played and the
  // last command has not, so the frame count stays at 1.
  EXPECT_EQ(runner.run(script), hd::ScenarioStatus::ScriptError);
  EXPECT_EQ(out.str(), "p:2: move 1 0 1: 'move' needs the virtual input, which this engine does not have\n");
  EXPECT_EQ(engine.time().frame, 1);
}

}  // namespace
