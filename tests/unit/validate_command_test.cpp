// The validate command's front end: each problem a line, then a count, and the exit status; a folder
// that is missing or no folder is a bad command line.
#include "app/validate_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "scene_fixture.h"

using namespace scenetest;

namespace {

struct CommandRun {
  int status;
  std::string out, err;
};

CommandRun runCommand(const std::filesystem::path& dir) {
  registerFixtureTypes();
  std::ostringstream out, err;
  hd::ValidationRules none;
  int status = hd::runValidateCommand(dir, out, err, none);
  return {status, out.str(), err.str()};
}

TEST(ValidateCommand, PrintsEachProblemThenACountAndFailsWithStatusOne) {
  TempContent content;
  content.write("scenes/a.json", R"({ "scene": "A", "objects": [ { "name": "A", "layer": 40 }, { "name": "B", "tag": 1 } ] })");
  content.write("scenes/b.json", R"({ "scene": "B", "objects": [ { "name": "C", "components": [ { "type": "Nope" } ] } ] })");
  CommandRun run = runCommand(content.root());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "scenes/a.json: A: layer: layers are 0-31, got 40\n"
            "scenes/a.json: B: tag: expected a string, got the number 1\n"
            "scenes/b.json: C: components[0]: unknown type 'Nope'\n"
            "3 problems in 2 files\n");
  EXPECT_EQ(run.err, "");
}

// A name is outside text: an escape sequence or a newline in it must not reach the terminal raw.
TEST(ValidateCommand, PrintsControlBytesInNamesEscaped) {
  TempContent content;
  content.write("scenes/a.json", R"({ "scene": "A", "objects": [ { "name": "Red\u001b[31m\nF0 E forged", "layer": 40 } ] })");
  CommandRun run = runCommand(content.root());
  EXPECT_EQ(run.out,
            "scenes/a.json: Red\\x1B[31m\\x0AF0 E forged: layer: layers are 0-31, got 40\n"
            "1 problem in 1 file\n");
}

TEST(ValidateCommand, SaysWhatItCheckedWhenAllIsWell) {
  TempContent content;
  content.write("scenes/a.json", R"({ "scene": "A", "objects": [ { "name": "Label", "components": [ { "type": "Text", "text": "Hi" } ] } ] })");
  content.write("prefabs/p.json", R"({ "name": "P" })");
  CommandRun run = runCommand(content.root());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "no problems in 1 scene and 1 prefab\n");
}

// The window's score file is content too: a bad score is listed in the order of files, beside the
// scenes' problems.
TEST(ValidateCommand, ListsTheScoreFilesProblemsInFileOrder) {
  TempContent content;
  content.write("scenes/a.json", R"({ "scene": "A", "objects": [ { "name": "A", "layer": 40 } ] })");
  content.write("audio/scores.json", R"({"scores": [{"clip": "tick", "notes": [{"beats": 1, "pitch": 60, "voice": "Flute"}]}]})");
  CommandRun run = runCommand(content.root());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "audio/scores.json: scores[0].notes[0].voice: expected one of \"Bell\", \"Pluck\", \"Bass\", \"Pad\", "
            "\"Chime\", \"Click\", \"Shaker\", got \"Flute\"\n"
            "scenes/a.json: A: layer: layers are 0-31, got 40\n"
            "2 problems in 2 files\n");
}

TEST(ValidateCommand, AFolderThatIsMissingOrNoFolderIsABadCommandLine) {
  TempContent content;
  content.write("file.txt", "x");
  CommandRun missing = runCommand(content.root() / "nope");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "homeday validate: '" + (content.root() / "nope").string() + "': no such folder\n");
  CommandRun file = runCommand(content.root() / "file.txt");
  EXPECT_EQ(file.status, 2);
  EXPECT_EQ(file.err, "homeday validate: '" + (content.root() / "file.txt").string() + "' is not a folder\n");
}

}  // namespace
