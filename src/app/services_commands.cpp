#include "app/services_commands.h"

#include <fmt/format.h>

#include "app/scenario_runner.h"
#include "platform/core/engine.h"
#include "platform/packages/dependency_check.h"
#include "platform/packages/push_client.h"
#include "platform/packages/simulated_ads_mediation.h"

namespace hd {
namespace {

using Outcome = ScenarioRunner::Outcome;

// A handler that needs the engine's stand-in S: without it the script asks for what the content does
// not set up.
template <class S, class F>
ScenarioRunner::Handler onStandIn(const char* what, F fn) {
  // `what` is captured as a bare pointer, so it must outlive the handler, as a string literal
  // does. The lookup sits inside the lambda so that it happens at each run of the command and not
  // at registration.
  return [what, fn](ScenarioRunner& r, const ScenarioCommand& c) -> Outcome {
    S* standIn = r.engine().findSystem<S>();
    if (!standIn)
      return Outcome::scriptError(
          fmt::format("'{}' needs the simulated {}, which content without config/services.json does not have", c.name, what));
    return fn(r, c, *standIn);
  };
}

}  // namespace

void addServicesCommands(ScenarioRunner& runner) {
  runner.addCommand("ads", onStandIn<SimulatedAdsMediation>("ads mediation", [](ScenarioRunner&, const ScenarioCommand& c,
                                                                                 SimulatedAdsMediation& ads) {
    if (c.args[0] == "fill") {
      const bool fill = c.args[2] == "on";
      if (c.args[1] == "all") {
        for (AdNetwork n : kAdNetworks) ads.setFill(n, fill);
        return Outcome::ok();
      }
      std::optional<AdNetwork> network = adNetworkNamed(c.args[1]);
      if (!network) return Outcome::scriptError(fmt::format("'{}' is not EngineAds, AudienceNetwork, AdMob, AppLovin or all", c.args[1]));
      ads.setFill(*network, fill);
      return Outcome::ok();
    }
    // The last branch takes any other word as close, because the syntax check lets through only
    // the three. Having no ad to end is a failure of the scenario, not a script error.
    const AdEnding ending = c.args[1] == "complete" ? AdEnding::Completed
                            : c.args[1] == "skip"   ? AdEnding::Skipped
                                                    : AdEnding::Closed;
    return ads.endShownAd(ending) ? Outcome::ok() : Outcome::failed("no ad is on screen");
  }));
  runner.addCommand("services", onStandIn<SimulatedDependencyCheck>("dependency check", [](ScenarioRunner&, const ScenarioCommand& c,
                                                                                           SimulatedDependencyCheck& check) {
    std::optional<DependencyStatus> status = dependencyStatusNamed(c.args[1]);
    if (!status)
      return Outcome::scriptError(fmt::format(
          "'{}' is not a dependency status (Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, "
          "UnavailablePermission, UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther)",
          c.args[1]));
    check.setStatus(*status);
    return Outcome::ok();
  }));
  runner.addCommand("push", onStandIn<LocalPushClient>("push client", [](ScenarioRunner&, const ScenarioCommand& c,
                                                                        LocalPushClient& push) {
    push.receive(c.args[1]);
    return Outcome::ok();
  }));
}

}  // namespace hd
