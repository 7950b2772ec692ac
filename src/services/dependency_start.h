// The start both services behaviours share: ask the engine's dependency check for the services'
// status, keep it, and go on only when everything is there (else one error line naming the status).
#pragma once

#include <functional>

#include "platform/core/component.h"
#include "platform/packages/dependency_status.h"

namespace game {

/// Starts the asynchronous check for `owner`; its answer is written to `status`, and `onAvailable`
/// runs (on the check's worker, as its continuation) when the answer is Available. An engine without
/// the check is one error line.
void checkServiceDependencies(hd::Component& owner, hd::DependencyStatus& status, std::function<void()> onAvailable);

}  // namespace game
