#include "app/command_options.h"

#include <memory>
#include <system_error>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/standard_systems.h"

namespace hd {

std::filesystem::path findContentDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) exe = std::filesystem::absolute(argv0, ec);
  if (ec) return {};
  for (const std::filesystem::path& dir : {exe.parent_path(), exe.parent_path().parent_path()}) {
    std::filesystem::path candidate = dir / "content";
    if (std::filesystem::is_directory(candidate / "config", ec)) return candidate;
  }
  return {};
}

bool setUpHeadlessEngine(Engine& engine, const CommandOptions& options, const std::filesystem::path& dataDir,
                         std::ostream& err) {
  if (!options.logFile.empty()) {
    auto file = std::make_shared<FileLogSink>(options.logFile);
    if (!file->ok()) {
      err << "homeday: " << options.logFile << ": cannot be opened for writing\n";
      return false;
    }
    engine.log().addSink(file);
  }
  std::string error;
  if (!setUpEngine(engine, EngineSetup{options.contentDir, dataDir, true, nullptr}, error)) {
    err << "homeday: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace hd
