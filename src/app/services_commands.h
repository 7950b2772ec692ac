// The scenario commands that play the services' side: `ads fill NETWORK|all on|off` forces the
// simulated networks' fill, `ads finish complete|skip|close` ends the ad on screen, `services status
// NAME` sets what the dependency check reports, `push message "SENDER"` delivers a push message. They
// need the simulated stand-ins (content with config/services.json). The language is described in
// docs/scenario-scripts.md.
#pragma once

namespace hd {

class ScenarioRunner;

/// Gives `runner` its ads, services and push commands.
void addServicesCommands(ScenarioRunner& runner);

}  // namespace hd
