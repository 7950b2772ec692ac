// What a recorded session writes: the store as found (values a script cannot hold left out), the
// hardware's samples as `input` lines only where they change (a camera turn always), unchanged frames
// as `frames` runs, clicks with the frame's input before them, ad endings, the window's focus, clicks
// a replay would aim elsewhere as comments, and the progress at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/session_recorder.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/services/preferences.h"
#include "temp_dir.h"

namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A session recorded into a temporary folder at 60 frames a second, over an engine and a store in
// memory.
struct Recording {
  hd::test::TempDir tmp;
  hd::Engine engine;
  hd::Preferences prefs = hd::Preferences::inMemory(engine.log());
  std::string error;
  std::unique_ptr<hd::SessionRecorder> rec;

  /// Opens the file and begins with the store as it is now; false (with `error`) when it cannot.
  bool begin() {
    rec = hd::SessionRecorder::open(file(), error);
    if (rec) rec->begin(prefs, 1.0 / 60);
    return rec != nullptr;
  }
  std::filesystem::path file() const { return tmp / "s.scenario"; }
};

// The lines after the two header comments.
std::string body(const std::string& text) {
  size_t at = 0;
  for (int i = 0; i < 2; ++i) at = text.find('\n', at) + 1;
  return text.substr(at);
}

TEST(SessionRecorder, WritesChangesFrameByFrameAndTheProgressAtTheEnd) {
  Recording r;
  hd::Engine& engine = r.engine;
  hd::Preferences& prefs = r.prefs;
  prefs.setInt("coins", 40);
  prefs.setString("name", "Ann \"the\" player");
  prefs.setString("broken", "two\nlines");  // a script line cannot hold it
  engine.createObject("Canvas");
  hd::ObjectRef play = engine.createObject("Play", engine.find("Canvas").get());
  engine.createObject("Twin");
  hd::ObjectRef secondTwin = engine.createObject("Twin");

  ASSERT_TRUE(r.begin()) << r.error;
  hd::SessionRecorder* rec = r.rec.get();
  auto frame = [&](hd::InputSample sample) {
    rec->sample(sample);
    rec->endFrame();
  };
  frame({});                                  // nothing held: frames
  frame({});
  rec->focusChanged(true);                    // the window's focus paused the game, and let it go on
  rec->focusChanged(false);
  frame({{}, {0.5f, 0.1f}, {}, {}});          // the stick moves
  frame({{}, {0.5f, 0.1f}, {}, {}});          // and stays: the same input line runs on
  frame({{"A"}, {0.5f, 0.1f}, {}, {}});       // a press
  rec->click(*play, engine);                  // a click in a frame whose stick let go
  frame({{}, {}, {1, -0.25f}, {}});
  rec->click(*secondTwin, engine);            // "Twin" names the first one
  frame({{}, {}, {1, -0.25f}, {}});
  rec->adEnded(hd::AdEnding::Skipped);
  frame({{}, {}, {1, -0.25f}, {}});
  prefs.setInt("coins", 55);
  rec->finish(prefs);
  rec->endFrame();  // after the end nothing more is written

  EXPECT_EQ(body(readFile(r.file())),
            "# The preference store as the session found it:\n"
            "prefs clear\n"
            "# left out: a stored value a script cannot write\n"
            "prefs set-int coins 40\n"
            "prefs set-string name \"Ann \\\"the\\\" player\"\n"
            "start\n"
            "frames 2\n"
            "focus lost\n"
            "focus back\n"
            "input 2 0.5 0.1 0 0 0 0 0 0\n"
            "input 1 0.5 0.1 0 0 0 0 0 0 A\n"
            "input 0 0 0 1 -0.25 0 0 0 0\n"
            "click Canvas/Play\n"
            "# not replayed: a click on an object the path Twin does not name first\n"
            "frames 1\n"
            "ads finish skip\n"
            "frames 1\n"
            "# The progress the session ended with:\n"
            "expect-pref coins 55\n"
            "expect-pref name \"Ann \\\"the\\\" player\"\n");
}

// The camera: a mouse's turn belongs to its one sample (two equal turns in a row are two lines, or the
// replay would turn once), the right stick's rates are held like the other axes.
TEST(SessionRecorder, CameraTurnsAreOneSamplesAndStickRatesAreHeld) {
  Recording r;
  ASSERT_TRUE(r.begin()) << r.error;
  hd::SessionRecorder* rec = r.rec.get();
  auto frame = [&](hd::LookAxes look, hd::MovementAxes movement = {}) {
    rec->sample({{}, movement, {}, look});
    rec->endFrame();
  };
  frame({1.35f, -0.3f, 0, 0});
  frame({1.35f, -0.3f, 0, 0});            // the same turn again
  frame({0, 0, 0, 0});                    // the mouse at rest: the same line runs on
  frame({0, 0, 0.5f, -1});                // the right stick pushed
  frame({0, 0, 0.5f, -1});
  frame({0, 0, 0.5f, -1}, {0, 1});        // and W pressed with it
  frame({0.15f, 0, 0.5f, -1}, {0, 1});    // a turn while both are held
  frame({0, 0, 0.5f, -1}, {0, 1});
  rec->sample({{}, {}, {}, {2, 0, 0, 0}});  // two samples in one frame: both turns count
  rec->sample({{}, {}, {}, {0.5f, 1, 0, 0}});
  rec->endFrame();
  rec->finish(r.prefs);

  const std::string text = readFile(r.file());
  const size_t from = text.find("start\n") + 6;
  EXPECT_EQ(text.substr(from, text.find("# The progress") - from),
            "input 1 0 0 0 0 0 0 1.35 -0.3\n"
            "input 2 0 0 0 0 0 0 1.35 -0.3\n"
            "input 2 0 0 0 0 0.5 -1 0 0\n"
            "input 1 0 1 0 0 0.5 -1 0 0\n"
            "input 2 0 1 0 0 0.5 -1 0.15 0\n"
            "input 1 0 0 0 0 0 0 2.5 1\n");
}

TEST(SessionRecorder, AFileThatCannotBeWrittenIsNamed) {
  hd::test::TempDir tmp;
  std::string error;
  EXPECT_FALSE(hd::SessionRecorder::open(tmp / "no" / "such" / "folder.scenario", error));
  EXPECT_NE(error.find("folder.scenario: cannot be written"), std::string::npos) << error;
}

TEST(SessionRecorder, LongStillStretchesAreWrittenAsTheyGo) {
  Recording r;
  ASSERT_TRUE(r.begin()) << r.error;
  for (long long i = 0; i < hd::SessionRecorder::kMaxPendingFrames + 5; ++i) r.rec->endFrame();
  // Before the end: what a crash would leave.
  EXPECT_NE(readFile(r.file()).find("start\nframes 600\n"), std::string::npos);
  r.rec->finish(r.prefs);
  EXPECT_NE(readFile(r.file()).find("start\nframes 600\nframes 5\n"), std::string::npos);
}

}  // namespace
