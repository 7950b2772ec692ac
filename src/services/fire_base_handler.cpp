/*
 * Turns game events into named analytics events and keeps one handler alive to send them. onStart
 * hands InitializeFirebase to the dependency check, so collection is configured only after the
 * services are reported available. The event methods do not wait for that: they pass a name to
 * send, which looks the client up on every call and drops the event when there is none.
 */
#include "services/fire_base_handler.h"

#include <chrono>
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/analytics_client.h"
#include "services/dependency_start.h"

namespace game {

hd::Ref<FireBaseHandler> FireBaseHandler::fbaseInstance;

void FireBaseHandler::resetStatics() { fbaseInstance = {}; }

void FireBaseHandler::onCreate() {
  if (fbaseInstance) {
    engine().destroyImmediate(objectRef());
    // Returning here keeps a duplicate from taking over fbaseInstance or being kept across loads.
    return;
  }
  fbaseInstance = ref<FireBaseHandler>();
  engine().keepAcrossLoads(objectRef());
}

void FireBaseHandler::onStart() {
  checkServiceDependencies(*this, dependencyStatus, [this] { InitializeFirebase(); });
}

void FireBaseHandler::InitializeFirebase() {
  engine().log().info("Enabling data collection.");
  if (hd::AnalyticsClient* analytics = engine().findSystem<hd::AnalyticsClient>()) {
    analytics->setAnalyticsCollectionEnabled(true);
    analytics->setSessionTimeoutDuration(std::chrono::hours(0) + std::chrono::minutes(30) + std::chrono::seconds(0));
  }
  firebaseInitialized = true;
}

void FireBaseHandler::send(const std::string& name) {
  if (hd::AnalyticsClient* analytics = engine().findSystem<hd::AnalyticsClient>()) analytics->logEvent(name);
}

void FireBaseHandler::GameStartAnalytics() {
  send("game_started");
  engine().log().info("game_started");
}

void FireBaseHandler::LevelStart(int num) {
  const std::string name = "levelstart_ level_" + std::to_string(num);
  send(name);
  engine().log().info(name);
}

void FireBaseHandler::LevelWinAnalytics(int num) {
  const std::string name = "levelwin_ level_" + std::to_string(num);
  send(name);
  engine().log().info(name);
}

// The debug line's prefix differs from the event's.
void FireBaseHandler::LevelFailAnalytics(int num) {
  // Level 3 sends "levelfail_ level_3" but logs "levelfail__level_3", so searching the log needs
  // the second form.
  send("levelfail_ level_" + std::to_string(num));
  engine().log().info("levelfail__level_" + std::to_string(num));
}

// The number follows the prefix without "level_": 2 sends "mode_slected_ 2". Like the two methods
// below, it writes no log line.
void FireBaseHandler::modeselectionAnalytics(int num) { send("mode_slected_ " + std::to_string(num)); }

void FireBaseHandler::Onpausepressed(int num) { send("pausepressed_ level_" + std::to_string(num)); }

void FireBaseHandler::BackToHomeAnalytics(int num) { send("back_home_ level_" + std::to_string(num)); }

}  // namespace game
