/*
 * Starts the game headless, then alternates one fixed-length frame with a sleep until that frame's
 * deadline. A signal only sets a flag, which the loop reads between frames, so a frame under way
 * is finished.
 */
#include "app/headless_game.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "app/game_launch.h"
#include "platform/services/application.h"
#include "platform/core/engine.h"

namespace hd {
namespace {

std::atomic<bool> interrupted{false};

extern "C" void onInterrupt(int) { interrupted.store(true); }

}  // namespace

int runHeadlessGame(const CommandOptions& options, std::ostream& err) {
  Engine engine;
  std::filesystem::path dataDir;
  if (!startGame(engine, options, true, dataDir, err)) return 1;

  std::signal(SIGINT, onInterrupt);
  std::signal(SIGTERM, onInterrupt);
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.frameSeconds));
  auto next = Clock::now();
  while (!engine.app().quitRequested() && !interrupted.load()) {
    engine.runFrame(options.frameSeconds);
    // Deadlines build on each other, not on the current time: at 1/60 s, a 20 ms frame is followed
    // by a shorter sleep, which keeps the average pace.
    next += frame;
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace hd
