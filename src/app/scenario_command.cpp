/*
 * Runs scenario scripts in two passes. The first reads and parses every script and merges its
 * header's folders into a copy of the command line's options, so a mistake in the last script
 * stops the command before the first one plays. The second plays them in order, each with its own
 * engine, runner and data folder, and keeps the worst status.
 */
#include "app/scenario_command.h"

#include <algorithm>
#include <filesystem>

#include "app/focus_commands.h"
#include "app/input_commands.h"
#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "app/services_commands.h"
#include "core/game_statics.h"
#include "platform/scene/content_root.h"
#include "platform/services/application.h"
#include "platform/services/data_dir.h"
#include "platform/core/engine.h"
#include "platform/services/temp_folder.h"
#include "platform/text/log_escape.h"

namespace hd {
namespace {

// A script with the options it runs under: the command line's, with its header line's in their place.
struct ScriptRun {
  ScenarioScript script;
  CommandOptions options;
};

// Fills `out` and returns true, or returns false with `error` naming the file. On failure `out`
// may be partly filled and must not be played.
bool readScript(const std::string& file, const CommandOptions& options, ScriptRun& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = file + (std::filesystem::exists(file, ec) ? ": not a file" : ": no such script file");
    return false;
  }
  std::string text;
  std::string why;
  if (!readTextFile(file, kMaxScenarioScriptBytes, text, why)) {
    error = file + ": " + why;
    return false;
  }
  if (!parseScenarioScript(text, file, out.script, error)) return false;
  // The header's folders are the script's own: relative to the folder it lies in.
  out.options = options;
  // For `tests/a.txt` the folder is `tests`, so a header's `../content` becomes
  // `tests/../content`. An absolute path in the header replaces the folder altogether.
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (!out.script.contentDir.empty()) {
    out.options.contentDir = folder / out.script.contentDir;
    if (!std::filesystem::is_directory(out.options.contentDir, ec)) {
      error = file + ":1: --content " + out.script.contentDir + ": no such folder (" + out.options.contentDir.string() + ")";
      return false;
    }
  }
  if (!out.script.dataDir.empty()) out.options.dataDir = (folder / out.script.dataDir).string();
  return true;
}

// Locals are destroyed in reverse order, which matters here: the runner goes before the engine
// whose log it listens to, and the engine before the temporary folder is removed.
int playScript(const ScriptRun& run, std::ostream& out, std::ostream& err) {
  const CommandOptions& options = run.options;
  // A folder of its own for the run's preference store unless one is given, removed at the end.
  TempFolder fresh("homeday-run");
  std::filesystem::path dataDir = fresh.path();
  if (!options.dataDir.empty()) {
    std::string error;
    if (!resolveDataDir(kAppName, options.dataDir, dataDir, error)) {
      err << "homeday: " << error << "\n";
      return 2;
    }
  }
  if (dataDir.empty()) {
    err << "homeday: cannot make a data folder for the run in " << std::filesystem::temp_directory_path().string() << "\n";
    return 2;
  }
  game::resetGameStatics();
  Engine engine;
  ScenarioOptions scenario;
  scenario.frameSeconds = options.frameSeconds;
  scenario.echoCommands = options.verbose;
  scenario.refreshGolden = options.refreshGolden;
  // Made before the engine is set up so that set-up lines are printed too. The first scene is
  // known only after set-up, hence setFirstScene below.
  ScenarioRunner runner(engine, out, scenario);
  addInputCommands(runner);
  addServicesCommands(runner);
  addFocusCommands(runner);
  if (!setUpGameEngine(engine, options, dataDir, true, err)) return 2;
  runner.setFirstScene(engine.app().config().firstScene);
  return static_cast<int>(runner.run(run.script));
}

}  // namespace

int runScenarioCommand(const CommandOptions& options, const std::vector<std::string>& files, std::ostream& out,
                       std::ostream& err) {
  std::vector<ScriptRun> runs(files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    std::string error;
    if (!readScript(files[i], options, runs[i], error)) {
      err << escapeForLog(error) << "\n";
      return 2;
    }
  }
  int worst = 0;
  for (const ScriptRun& run : runs) {
    if (runs.size() > 1) out << "== " << escapeForLog(run.script.file) << "\n";
    // The statuses are ordered by severity, so the maximum is the worst. A failed script does not
    // keep the later ones from playing.
    worst = std::max(worst, playScript(run, out, err));
  }
  return worst;
}

}  // namespace hd
