/*
 * Calls result() inside the worker job, so the continuation gets the status current then, not at
 * the start.
 */
#include "platform/packages/dependency_check.h"

#include "platform/core/engine.h"

namespace hd {

void DependencyCheck::checkAndFixAsync(const Component& owner, std::function<void(DependencyStatus)> continuation) {
  engine_.runOnWorker(owner, [this, continuation = std::move(continuation)] { continuation(result()); },
                      "dependency check");
}

}  // namespace hd
