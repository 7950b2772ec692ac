#include "services/firebase_notifications.h"

#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/packages/dependency_check.h"

namespace game {

void FirebaseNotifications::onStart() {
  try {
    hd::DependencyCheck* check = engine().findSystem<hd::DependencyCheck>();
    if (!check) throw std::runtime_error("this engine has no services dependency check");
    check->checkAndFixAsync(*this, [this, check](hd::DependencyStatus status) {
      dependencyStatus = status;
      if (status == hd::DependencyStatus::Available) {
        InitializeFirebaseMessaging();
        (void)check->defaultApp();
      } else {
        engine().log().error("Could not resolve all Firebase dependencies: " + std::string(hd::dependencyStatusName(status)));
      }
    });
  } catch (const std::exception& e) {
    engine().log().error(std::string("The Firebase dependency check could not be started: ") + e.what());
  }
}

void FirebaseNotifications::InitializeFirebaseMessaging() {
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
