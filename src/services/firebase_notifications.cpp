/*
 * Leaves the push client untouched until the dependency check runs the continuation handed to it
 * at start; from then on each token or message reaches its handler through a lambda.
 */
#include "services/firebase_notifications.h"

#include "platform/core/engine.h"
#include "services/dependency_start.h"

namespace game {

void FirebaseNotifications::onStart() {
  checkServiceDependencies(*this, dependencyStatus, [this] { InitializeFirebaseMessaging(); });
}

void FirebaseNotifications::InitializeFirebaseMessaging() {
  // With no push client among the engine's systems, the topic subscription and both handlers are
  // skipped.
  if (hd::PushClient* push = engine().findSystem<hd::PushClient>()) {
    push->subscribe(kTopic);
    push->addTokenHandler(*this, [this](const std::string& token) { OnTokenReceived(token); });
    push->addMessageHandler(*this, [this](const hd::PushMessage& message) { OnMessageReceived(message); });
  }
  engine().log().info("Firebase messaging Events are subscribed !");
}

// The token itself is neither written nor kept.
void FirebaseNotifications::OnTokenReceived(const std::string&) {
  engine().log().info("Received a registration token for push messages");
}

void FirebaseNotifications::OnMessageReceived(const hd::PushMessage& messageEvent) {
  engine().log().info("Received a new message from : " + messageEvent.from);
}

}  // namespace game
