/*
 * Checks how hd::resolveDataDir chooses a data folder, creates it and reports failure. Both tests
 * walk a table whose rows pair a flag value with a map of variables, handed over through fakeEnv
 * in place of the process's own environment. Absolute paths lie under a TempDir that all rows of a
 * test share.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/services/data_dir.h"
#include "fake_env.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using hd::test::TempDir;

using hd::test::fakeEnv;

TEST(DataDir, TheFolderComesFromTheFlagThenXdgDataHomeThenHome) {
  TempDir tmp;
  const std::string flag = (tmp / "flag").string();
  const std::string xdg = (tmp / "xdg").string();
  const std::string home = (tmp / "home").string();
  const struct {
    const char* name;
    std::string explicitDir;
    std::map<std::string, std::string> env;
    // The flag's path is used as it stands, while XDG_DATA_HOME gains "homeday" and HOME gains
    // ".local/share/homeday".
    fs::path expected;
  } cases[] = {
      {"the flag wins", flag, {{"XDG_DATA_HOME", xdg}, {"HOME", home}}, tmp / "flag"},
      {"then XDG_DATA_HOME", "", {{"XDG_DATA_HOME", xdg}, {"HOME", home}}, tmp / "xdg" / "homeday"},
      {"then HOME", "", {{"HOME", home}}, tmp / "home" / ".local" / "share" / "homeday"},
      {"an empty XDG_DATA_HOME is ignored", "", {{"XDG_DATA_HOME", ""}, {"HOME", home}}, tmp / "home" / ".local" / "share" / "homeday"},
      {"a relative XDG_DATA_HOME is ignored", "", {{"XDG_DATA_HOME", "rel/data"}, {"HOME", home}},
       tmp / "home" / ".local" / "share" / "homeday"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path out;
    std::string error;
    ASSERT_TRUE(hd::resolveDataDir("homeday", c.explicitDir, out, error, fakeEnv(c.env))) << error;
    EXPECT_EQ(out, c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));  // made with its parents
  }
  // A relative path would resolve against the working directory, outside the TempDir, so look for
  // its first part there.
  EXPECT_FALSE(fs::exists("rel"));
}

TEST(DataDir, AFolderThatCannotBeNamedOrMadeIsReportedNotThrown) {
  TempDir tmp;
  // The temporary stream closes at the end of this statement, so the file is on disk before any
  // row runs.
  std::ofstream(tmp / "file") << "in the way";
  const struct {
    const char* name;
    std::string explicitDir;
    std::map<std::string, std::string> env;
    const char* errorPart;
  } cases[] = {
      {"nothing set", "", {}, "HOME"},
      {"an empty HOME", "", {{"HOME", ""}}, "HOME"},
      {"a file where the folder goes", (tmp / "file").string(), {}, "file"},
      {"a file where a parent goes", (tmp / "file" / "sub").string(), {}, "file/sub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path out;
    std::string error;
    EXPECT_FALSE(hd::resolveDataDir("homeday", c.explicitDir, out, error, fakeEnv(c.env)));
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    // Even when the flag named a path, failure must leave no folder for a caller to use.
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
