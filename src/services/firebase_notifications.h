// Signs the installation up for the game's push messages: before its first frame it starts its own
// services dependency check; when the check reports the services available, its continuation (on the
// check's worker thread) subscribes to the topic "DailyNotifications" and adds the token and message
// handlers, which only write debug lines. The handlers go with the behaviour when it is destroyed.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/packages/dependency_status.h"
#include "platform/packages/push_client.h"

namespace game {

class FirebaseNotifications : public hd::Component {
 public:
  static constexpr const char* kTopic = "DailyNotifications";

  void onStart() override;

  /// Subscribes to the topic and adds the two handlers.
  void InitializeFirebaseMessaging();
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const hd::PushMessage& messageEvent);

 private:
  // Written on the check's worker thread; nothing on the main thread reads it.
  hd::DependencyStatus dependencyStatus = hd::DependencyStatus::UnavailableOther;
};

}  // namespace game
