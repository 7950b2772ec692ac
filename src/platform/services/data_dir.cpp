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

bool resolveDataDir(std::string_view explicitDir, std::filesystem::path& out, std::string& error, const EnvLookup& env) {
  namespace fs = std::filesystem;
  fs::path dir;
  if (!explicitDir.empty()) {
    dir = fs::path(explicitDir);
  } else if (auto xdg = env("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    // The desktop convention says a relative value is to be ignored, not resolved.
    dir = fs::path(*xdg) / "homeday";
  } else if (auto home = env("HOME"); home && !home->empty()) {
    dir = fs::path(*home) / ".local" / "share" / "homeday";
  } else {
    error = "data folder: neither --data-dir, an absolute XDG_DATA_HOME nor HOME is set";
    return false;
  }

  std::error_code ec;
  fs::create_directories(dir, ec);
  // create_directories reports no error when the path exists as a file, so check what is there.
  if (ec || !fs::is_directory(dir, ec)) {
    error = fmt::format("data folder {}: cannot create it: {}", dir.string(), ec ? ec.message() : "a file is in the way");
    return false;
  }
  out = dir;
  return true;
}

}  // namespace hd
