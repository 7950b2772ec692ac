// The desktop settings file: a round trip, damaged and other-version files (moved aside, defaults, one
// message), fields this version does not know (skipped, named), where the file lives, and that a
// write cut off before its rename leaves the old file as it was (its temporary cleaned up later).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../temp_dir.h"
#include "render/settings/settings_file.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file, so a check
// that must tell the two apart also asks fs::exists.
std::string readText(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces whatever the file held. The temporary stream is closed at the end of the statement, so
// the text is on disk before the next call reads it; folders are not created.
void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Each call builds an equal value, so the tests use it both as what is written and as what is
// expected back. The volumes include both ends of the range, 0 and 100, to show that neither is
// taken for a missing value.
hd::DesktopSettings unusual() {
  hd::DesktopSettings s;
  s.masterVolume = 0;
  s.musicVolume = 35;
  s.effectsVolume = 100;
  s.fullscreen = true;
  s.windowWidth = 1600;
  s.windowHeight = 900;
  // A negative coordinate is a valid window place and must keep its sign through the file.
  s.windowPlace = hd::WindowPlace{-40, 12};
  s.vsync = false;
  s.frameCap = 30;
  s.renderScale = 50;
  s.pauseOnFocusLoss = false;
  // rebind answers with an empty string when it grants the key and with a reason otherwise. The
  // checks are EXPECT because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(s.keys.rebind(hd::KeyAction::Back, SDL_SCANCODE_LSHIFT), "");
  EXPECT_EQ(s.keys.rebind(hd::KeyAction::MoveUp, SDL_SCANCODE_I), "");
  return s;
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSameAndAMissingFileIsTheDefaults) {
  hd::test::TempDir dir;
  // The test makes neither "deep" nor "homeday", so the write below passes only if it creates the
  // missing parent folders itself.
  const fs::path path = dir.path() / "deep" / "homeday" / "settings.json";
  hd::SettingsRead none = hd::readSettingsFile(path);
  EXPECT_EQ(none.settings, hd::DesktopSettings{});
  EXPECT_EQ(none.message, "");

  std::string error;
  ASSERT_TRUE(hd::writeSettingsFile(path, unusual(), error)) << error;
  const hd::SettingsRead read = hd::readSettingsFile(path);
  EXPECT_EQ(read.message, "");
  EXPECT_EQ(read.settings, unusual());
  // Keys are stored by their readable name, not by their scancode number, so a player can edit the
  // file by hand.
  EXPECT_NE(readText(path).find("\"back\": \"Left Shift\""), std::string::npos) << readText(path);
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

// Every case ends alike, whether the text does not parse, lacks a usable version or has one bad
// value: the whole file is rejected. No valid field is kept from it, so the masterVolume of 50 in
// the version 2 case does not reach the settings.
TEST(SettingsFile, ADamagedOrOtherVersionFileIsMovedAsideWithOneMessageAndTheDefaultsAreUsed) {
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"{ \"version\": 1, \"masterVolume\": ", "not JSON"},
      {"", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {"{ \"masterVolume\": 50 }", "no \"version\""},
      {"{ \"version\": 2, \"masterVolume\": 50 }", "version 2"},
      {"{ \"version\": \"1\" }", "no \"version\""},
      {"{ \"version\": 1, \"masterVolume\": 101 }", "\"masterVolume\" must be a whole number from 0 to 100"},
      {"{ \"version\": 1, \"musicVolume\": \"loud\" }", "\"musicVolume\""},
      {"{ \"version\": 1, \"effectsVolume\": 12.5 }", "\"effectsVolume\""},
      {"{ \"version\": 1, \"fullscreen\": 1 }", "\"fullscreen\" must be true or false"},
      {"{ \"version\": 1, \"frameCap\": 45 }", "\"frameCap\" must be 30, 60, 120 or 0"},
      {"{ \"version\": 1, \"renderScale\": 60 }", "\"renderScale\" must be 100, 75, 50 or 0"},
      {"{ \"version\": 1, \"renderScale\": 0.5 }", "\"renderScale\""},
      {"{ \"version\": 1, \"windowSize\": [0, 720] }", "\"windowSize\""},
      {"{ \"version\": 1, \"windowSize\": [1280] }", "\"windowSize\""},
      {"{ \"version\": 1, \"windowPosition\": \"left\" }", "\"windowPosition\""},
      {"{ \"version\": 1, \"keys\": [\"W\"] }", "\"keys\" must be an object"},
      {"{ \"version\": 1, \"keys\": { \"action\": \"No Such Key\" } }", "\"keys.action\" is not the name of a key"},
      {"{ \"version\": 1, \"keys\": { \"back\": \"W\" } }", "W is already Move forward"},
      {"{ \"version\": 1, \"keys\": { \"screenshot\": \"5\" } }", "kept by the game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new folder for each case, so no ".damaged" file from an earlier case can satisfy the
    // checks.
    hd::test::TempDir dir;
    const fs::path path = dir.path() / "settings.json";
    writeText(path, c.text);
    const hd::SettingsRead read = hd::readSettingsFile(path);
    EXPECT_EQ(read.settings, hd::DesktopSettings{});
    EXPECT_NE(read.message.find(c.why), std::string::npos) << read.message;
    EXPECT_NE(read.message.find(path.string()), std::string::npos) << read.message;
    // The message must fit on one line, with both the reason and the full path in it.
    EXPECT_EQ(read.message.find('\n'), std::string::npos);
    EXPECT_FALSE(fs::exists(path));
    // The suffix is added after the full name, giving settings.json.damaged, and movedTo tells the
    // caller where the file went.
    EXPECT_EQ(read.movedTo, fs::path(path.string() + ".damaged"));
    EXPECT_EQ(readText(read.movedTo), c.text);  // kept for the player to look at
    // The next start reads no file, so says nothing.
    EXPECT_EQ(hd::readSettingsFile(path).message, "");
  }
}

// Unlike a known field with a bad value, an unknown field does not condemn the file: the known
// fields are applied and the message lists the others.
TEST(SettingsFile, FieldsThisVersionDoesNotKnowAreSkippedAndNamedAndTheRestIsUsed) {
  hd::test::TempDir dir;
  const fs::path path = dir.path() / "settings.json";
  writeText(path, R"({ "version": 1, "masterVolume": 40, "colourBlindMode": true,
                      "keys": { "moveUp": "S", "moveDown": "W", "jump": "Space" } })");
  const hd::SettingsRead read = hd::readSettingsFile(path);
  EXPECT_EQ(read.settings.masterVolume, 40);
  // A known field that the file leaves out keeps its default.
  EXPECT_EQ(read.settings.musicVolume, 100);
  // A swap written in one file is no conflict.
  EXPECT_EQ(read.settings.keys.key(hd::KeyAction::MoveUp), SDL_SCANCODE_S);
  // W is MoveUp's default key, so checking this binding alone against the defaults would refuse
  // it; the file's bindings have to be judged together.
  EXPECT_EQ(read.settings.keys.key(hd::KeyAction::MoveDown), SDL_SCANCODE_W);
  // Unknown fields share one message, and one inside "keys" is named by its dotted path.
  EXPECT_NE(read.message.find("\"colourBlindMode\", \"keys.jump\""), std::string::npos) << read.message;
  EXPECT_TRUE(fs::exists(path));
  EXPECT_TRUE(read.movedTo.empty());
}

// A child process starts a save and kills itself in the hook, which writeSettingsFile calls once
// the temporary file exists but before the rename. The parent then checks the old file, the
// cleanup and a later save.
TEST(SettingsFile, AWriteStoppedBeforeItsRenameLeavesTheOldFile) {
  hd::test::TempDir dir;
  const fs::path path = dir.path() / "settings.json";
  std::string error;
  hd::DesktopSettings old;
  old.musicVolume = 10;
  ASSERT_TRUE(hd::writeSettingsFile(path, old, error)) << error;
  const std::string before = readText(path);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string e;
    // SIGKILL cannot be caught, so no destructor or cleanup code runs in the child, as in a real
    // crash. That also keeps the child's copy of TempDir from deleting the folder that the parent
    // still needs.
    hd::writeSettingsFile(path, unusual(), e, [] { raise(SIGKILL); });
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Had the hook not run, the child would have left through _exit(0) and this would fail, so the
  // checks below cannot pass on a save that was never interrupted.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_EQ(readText(path), before);
  EXPECT_EQ(hd::readSettingsFile(path).settings, old);

  // The dead writer's temporary file is cleaned up at the next start; a running process's and files
  // that are not a save's temporary stay.
  const fs::path dead = fs::path(path) += ".tmp-" + std::to_string(child);
  // The temporary's name ends in its writer's process id: a child 4321 leaves
  // settings.json.tmp-4321. waitpid has already collected the child, so that id no longer counts
  // as running.
  ASSERT_TRUE(fs::exists(dead));
  // Each name misses one condition for removal: the first carries the id of this live process, the
  // second has a letter after the number, and the third belongs to another file.
  const std::vector<fs::path> kept{fs::path(path) += ".tmp-" + std::to_string(getpid()),
                                   fs::path(path) += ".tmp-" + std::to_string(child) + "x",
                                   dir.path() / ("other.json.tmp-" + std::to_string(child))};
  for (const fs::path& p : kept) writeText(p, "{}");
  EXPECT_EQ(hd::removeStaleSettingsTemps(path), 1);
  EXPECT_FALSE(fs::exists(dead));
  for (const fs::path& p : kept) EXPECT_TRUE(fs::exists(p)) << p;
  EXPECT_EQ(hd::removeStaleSettingsTemps(dir.path() / "missing" / "settings.json"), 0) << "no folder: nothing to do";

  // The next save replaces it whole.
  ASSERT_TRUE(hd::writeSettingsFile(path, unusual(), error)) << error;
  EXPECT_EQ(hd::readSettingsFile(path).settings, unusual());
}

// A plain file stands where the parent folder has to be, so the folder cannot be made, whatever
// rights the test runs with.
TEST(SettingsFile, AWriteThatCannotBeMadeSaysWhyAndLeavesTheOldFile) {
  hd::test::TempDir dir;
  const fs::path blocker = dir.path() / "homeday";
  writeText(blocker, "a file where the folder should be");
  std::string error;
  EXPECT_FALSE(hd::writeSettingsFile(blocker / "settings.json", unusual(), error));
  EXPECT_NE(error.find(blocker.string()), std::string::npos) << error;
  EXPECT_EQ(readText(blocker), "a file where the folder should be");
}

// XDG_CONFIG_HOME counts only when it is an absolute path; unset, empty or relative, it gives way
// to .config under HOME. With neither variable there is no place for the file, and the path is
// empty.
TEST(SettingsFile, LivesUnderTheConfigFolderOfTheDesktop) {
  const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  // Copied into strings because the pointers from getenv may stop being valid once setenv or
  // unsetenv changes the environment.
  const std::optional<std::string> config = savedConfig ? std::optional<std::string>(savedConfig) : std::nullopt;
  const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
  const struct {
    const char* config;  // null: unset
    const char* home;
    const char* path;
  } cases[] = {
      {"/cfg", "/home/p", "/cfg/homeday/settings.json"},
      {nullptr, "/home/p", "/home/p/.config/homeday/settings.json"},
      {"", "/home/p", "/home/p/.config/homeday/settings.json"},
      {"relative/cfg", "/home/p", "/home/p/.config/homeday/settings.json"},
      {nullptr, nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (c.config) setenv("XDG_CONFIG_HOME", c.config, 1); else unsetenv("XDG_CONFIG_HOME");
    if (c.home) setenv("HOME", c.home, 1); else unsetenv("HOME");
    EXPECT_EQ(hd::defaultSettingsPath(), fs::path(c.path));
  }
  // The environment belongs to the whole process, so later tests would see the last case's values.
  // The checks in the loop are EXPECT, so a failed case still gets here.
  if (config) setenv("XDG_CONFIG_HOME", config->c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  if (home) setenv("HOME", home->c_str(), 1); else unsetenv("HOME");
}

}  // namespace
