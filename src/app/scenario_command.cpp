#include "app/scenario_command.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/input_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "core/game_statics.h"
#include "platform/services/application.h"
#include "platform/core/engine.h"
#include "platform/services/temp_folder.h"

namespace hd {
namespace {

bool readScript(const std::string& file, ScenarioScript& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file + (std::filesystem::exists(file, ec) ? ": not a file" : ": no such script file");
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (!(text << in.rdbuf())) {
    error = file + ": cannot be read";
    return false;
  }
  return parseScenarioScript(text.str(), file, out, error);
}

int playScript(const CommandOptions& options, const ScenarioScript& script, std::ostream& out, std::ostream& err) {
  // A folder of its own for the run's preference store unless one is given, removed at the end.
  TempFolder fresh("homeday-run");
  std::filesystem::path dataDir = options.dataDir.empty() ? fresh.path() : std::filesystem::path(options.dataDir);
  if (dataDir.empty()) {
    err << "homeday: cannot make a data folder for the run in " << std::filesystem::temp_directory_path().string() << "\n";
    return 2;
  }
  game::resetGameStatics();
  Engine engine;
  ScenarioOptions scenario;
  scenario.frameSeconds = options.frameSeconds;
  scenario.echoCommands = options.verbose;
  ScenarioRunner runner(engine, out, scenario);
  addInputCommands(runner);
  if (!setUpGameEngine(engine, options, dataDir, true, err)) return 2;
  runner.setFirstScene(engine.app().config().firstScene);
  return static_cast<int>(runner.run(script));
}

}  // namespace

int runScenarioCommand(const CommandOptions& options, const std::vector<std::string>& files, std::ostream& out,
                       std::ostream& err) {
  std::vector<ScenarioScript> scripts(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::string error;
    if (!readScript(files[i], scripts[i], error)) {
      err << error << "\n";
      return 2;
    }
  }
  int worst = 0;
  for (const ScenarioScript& script : scripts) {
    if (scripts.size() > 1) out << "== " << script.file << "\n";
    worst = std::max(worst, playScript(options, script, out, err));
  }
  return worst;
}

}  // namespace hd
