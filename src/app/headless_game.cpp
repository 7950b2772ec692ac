#include "app/headless_game.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/terminal_sink.h"
#include "core/game_statics.h"
#include "platform/application.h"
#include "platform/data_dir.h"
#include "platform/engine.h"

namespace hd {
namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) { interrupted.store(true); }

}  // namespace

int runHeadlessGame(const CommandOptions& options, std::ostream& err) {
  std::filesystem::path dataDir;
  std::string error;
  if (!resolveDataDir(options.dataDir, dataDir, error)) {
    err << "homeday: " << error << "\n";
    return 1;
  }
  game::resetGameStatics();
  Engine engine;
  engine.log().addSink(std::make_shared<TerminalSink>(options.verbose));
  if (!setUpGameEngine(engine, options, dataDir, true, err)) return 1;
  const std::string& first = engine.app().config().firstScene;
  if (first.empty()) {
    err << "homeday: " << (options.contentDir / "config" / "app.json").string()
        << " names no first scene (\"firstScene\"); nothing to run\n";
    return 1;
  }
  if (!engine.scenes().loadNow(first)) return 1;  // the error line says why

  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.frameSeconds));
  auto next = Clock::now();
  while (!engine.app().quitRequested() && !interrupted.load()) {
    engine.runFrame(options.frameSeconds);
    next += frame;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace hd
