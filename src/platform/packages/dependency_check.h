// The services dependency check: an asynchronous check-and-fix of what the analytics and push clients
// need, yielding one DependencyStatus to a continuation that runs on a worker thread (the engine's
// runOnWorker: after step 9 of the next frame, never for a destroyed behaviour). It may be started any
// number of times. The simulated form reports the status it is set to (content/config/services.json,
// a script's `services status`); the null form has nothing to check against and reports
// UnavailableOther. Game code finds it with engine.findSystem<DependencyCheck>().
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "platform/core/engine_system.h"
#include "platform/packages/dependency_status.h"

namespace hd {

class Component;
class Engine;

/// The services client's application instance.
struct ServicesApp {
  std::string name;
};

class DependencyCheck : public EngineSystem {
 public:
  explicit DependencyCheck(Engine& engine) : engine_(engine) {}

  /// Starts a check owned by `owner`; `continuation` gets its status on the worker thread.
  void checkAndFixAsync(const Component& owner, std::function<void(DependencyStatus)> continuation);
  /// The default application instance ("[DEFAULT]"); safe from any thread.
  const ServicesApp& defaultApp() const { return app_; }

 protected:
  /// What a check finishing now reports; called on the worker thread.
  virtual DependencyStatus result() const = 0;

 private:
  Engine& engine_;
  ServicesApp app_{"[DEFAULT]"};
};

class NullDependencyCheck : public DependencyCheck {
 public:
  using DependencyCheck::DependencyCheck;

 protected:
  DependencyStatus result() const override { return DependencyStatus::UnavailableOther; }
};

class SimulatedDependencyCheck : public DependencyCheck {
 public:
  SimulatedDependencyCheck(Engine& engine, DependencyStatus status) : DependencyCheck(engine), status_(status) {}
  /// Checks that finish from now on report `status`.
  void setStatus(DependencyStatus status) { status_.store(status); }

 protected:
  DependencyStatus result() const override { return status_.load(); }

 private:
  std::atomic<DependencyStatus> status_;
};

}  // namespace hd
