// Reports the game's level events to the analytics client. Kept across scene loads (a copy in a scene
// loaded later removes its own object at once). Before its first frame it starts the services
// dependency check; when the check reports the services available, its continuation (on the check's
// worker thread) switches collection on and sets a 30-minute session timeout. Events are sent by name
// alone, whether or not the check has finished.
#pragma once

#include "platform/core/component.h"
#include "platform/packages/dependency_status.h"

namespace game {

class FireBaseHandler : public hd::Component {
 public:
  static hd::Ref<FireBaseHandler> fbaseInstance;  // the kept instance
  static void resetStatics();

  void onCreate() override;
  void onStart() override;

  /// Switches collection on and sets the session timeout (run by the check's continuation).
  void InitializeFirebase();

  // Events: the prefix, then the number's decimal digits.
  void GameStartAnalytics();                // "game_started"
  void LevelStart(int num);                 // "levelstart_ level_<num>"
  void LevelWinAnalytics(int num);          // "levelwin_ level_<num>"
  void LevelFailAnalytics(int num);         // "levelfail_ level_<num>"
  void modeselectionAnalytics(int num);     // "mode_slected_ <num>"
  void Onpausepressed(int num);             // "pausepressed_ level_<num>"
  void BackToHomeAnalytics(int num);        // "back_home_ level_<num>"

 protected:
  bool firebaseInitialized = false;  // set by InitializeFirebase; nothing reads it

 private:
  /// Logs the event `name` with the analytics client, if the engine has one.
  void send(const std::string& name);

  // Written on the check's worker thread; nothing on the main thread reads it.
  hd::DependencyStatus dependencyStatus = hd::DependencyStatus::UnavailableOther;
};

}  // namespace game
