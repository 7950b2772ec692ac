/*
 * Finds the engine's dependency check, starts it for the owner and handles the answer in a
 * continuation; a failure to start is logged, not passed to the caller.
 */
#include "services/dependency_start.h"

#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/dependency_check.h"

namespace game {

void checkServiceDependencies(hd::Component& owner, hd::DependencyStatus& status, std::function<void()> onAvailable) {
  hd::Engine& engine = owner.engine();
  try {
    hd::DependencyCheck* check = engine.findSystem<hd::DependencyCheck>();
    if (!check) throw std::runtime_error("this engine has no services dependency check");
    // The continuation holds status by reference, so that variable must still exist when the
    // answer arrives. It is written before onAvailable runs, so onAvailable can already read it.
    check->checkAndFixAsync(owner, [&engine, &status, check, onAvailable = std::move(onAvailable)](hd::DependencyStatus answer) {
      status = answer;
      if (answer == hd::DependencyStatus::Available) {
        onAvailable();
        (void)check->defaultApp();
      } else {
        engine.log().error("Could not resolve all Firebase dependencies: " + std::string(hd::dependencyStatusName(answer)));
      }
    });
  } catch (const std::exception& e) {
    engine.log().error(std::string("The Firebase dependency check could not be started: ") + e.what());
  }
}

}  // namespace game
