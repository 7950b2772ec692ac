#include "platform/services/data_dir.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

namespace hd {

EnvLookup processEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
  };
}

namespace {

// `explicitDir` when given, else $VARIABLE/`appName` when that is absolute (the desktop convention says a
// relative value is to be ignored, not resolved), else $HOME/`homeFallback`/`appName`; created.
bool resolveUserDir(std::string_view what, std::string_view appName, std::string_view explicitDir, const char* variable,
                    const char* option, const std::filesystem::path& homeFallback, std::filesystem::path& out,
                    std::string& error, const EnvLookup& env) {
  namespace fs = std::filesystem;
  fs::path dir;
  if (!explicitDir.empty()) {
    dir = fs::path(explicitDir);
  } else if (auto xdg = env(variable); xdg && fs::path(*xdg).is_absolute()) {
    dir = fs::path(*xdg) / appName;
  } else if (auto home = env("HOME"); home && !home->empty()) {
    dir = fs::path(*home) / homeFallback / appName;
  } else {
    error = fmt::format("{}: neither {}an absolute {} nor HOME is set", what, option, variable);
    return false;
  }

  std::error_code ec;
  fs::create_directories(dir, ec);
  // create_directories reports no error when the path exists as a file, so check what is there.
  if (ec || !fs::is_directory(dir, ec)) {
    error = fmt::format("{} {}: cannot create it: {}", what, dir.string(), ec ? ec.message() : "a file is in the way");
    return false;
  }
  out = dir;
  return true;
}

}  // namespace

bool resolveDataDir(std::string_view appName, std::string_view explicitDir, std::filesystem::path& out,
                    std::string& error, const EnvLookup& env) {
  return resolveUserDir("data folder", appName, explicitDir, "XDG_DATA_HOME", "--data-dir, ",
                        std::filesystem::path(".local") / "share", out, error, env);
}

bool resolveStateDir(std::string_view appName, std::filesystem::path& out, std::string& error, const EnvLookup& env) {
  return resolveUserDir("state folder", appName, {}, "XDG_STATE_HOME", "", std::filesystem::path(".local") / "state", out,
                        error, env);
}

}  // namespace hd
