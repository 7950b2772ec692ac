/*
 * Runs the launch steps in a fixed order: data folder, statics, terminal output, engine, then the
 * first scene. Each step relies on the ones before it, and a failure returns at once without
 * loading a scene.
 */
#include "app/game_launch.h"

#include <memory>
#include <string>

#include "app/terminal_sink.h"
#include "core/game_statics.h"
#include "platform/services/application.h"
#include "platform/services/data_dir.h"
#include "platform/core/engine.h"

namespace hd {

bool startGame(Engine& engine, const CommandOptions& options, bool headless, std::filesystem::path& dataDir,
               std::ostream& err, const std::function<void()>& beforeFirstScene) {
  std::string error;
  if (!resolveDataDir(kAppName, options.dataDir, dataDir, error)) {
    err << "homeday: " << error << "\n";
    return false;
  }
  game::resetGameStatics();
  // The sink goes in before the set-up so that what the engine logs while starting is already
  // shown.
  engine.log().addSink(std::make_shared<TerminalSink>(options.verbose));
  if (!setUpGameEngine(engine, options, dataDir, headless, err)) return false;
  const std::string& first = engine.app().config().firstScene;
  if (first.empty()) {
    err << "homeday: " << (options.contentDir / "config" / "app.json").string()
        << " names no first scene (\"firstScene\"); nothing to run\n";
    return false;
  }
  // By here every check has passed, so the hook does not run for a launch that set-up refused.
  if (beforeFirstScene) beforeFirstScene();
  return engine.scenes().loadNow(first);  // a failed load's error line says why
}

}  // namespace hd
