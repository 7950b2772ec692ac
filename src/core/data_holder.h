// Progress that crosses scene loads (static fields with launch values, never persisted) and the coin
// balance in the preference store. The progress rules themselves are in progress_rules.h.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace game {

class DataHolder : public hd::Component {
 public:
  static hd::Ref<DataHolder> instance;  // the DataHolder of the loaded scene
  static std::string Coins;             // name of the coin key
  static int currentlevel;              // the level the gameplay scene plays
  static int SoundFx;                   // sound effects: 0 on, 1 off
  static int MusicFx;                   // music: 0 on, 1 off

  /// Puts every static field back to its launch value.
  static void resetStatics();

  std::string unlockedLevels = "unlockedLevels";
  std::string unlockedAllLevels = "unlockedAllLevels";

  void onCreate() override;

  /// The stored coin balance, 0 when absent.
  int GetCoins();
  /// Adds `coins` to the stored balance and logs "coins saved <balance>".
  void SaveCoins(int coins);
  /// The stored "unlockedAllLevels", 0 when absent.
  int GetLevelUnlocked();
  /// The stored "unlockedAllLevels", 1 when absent; writes nothing.
  int SetLevelUnlocked();
};

}  // namespace game
