/*
 * Splits state between statics, which outlive the component when a scene is replaced, and the
 * preference store, where coins are kept under the key named by Coins.
 */
#include "core/data_holder.h"

#include "core/progress_rules.h"
#include "platform/core/engine.h"

namespace game {

hd::Ref<DataHolder> DataHolder::instance;
std::string DataHolder::Coins = "Coins";
int DataHolder::currentlevel = 0;
int DataHolder::SoundFx = 0;
int DataHolder::MusicFx = 0;

// Keep these values equal to the initialisers above, which are the launch state.
void DataHolder::resetStatics() {
  instance = {};
  Coins = "Coins";
  currentlevel = 0;
  SoundFx = 0;
  MusicFx = 0;
}

void DataHolder::onCreate() { instance = ref<DataHolder>(); }

int DataHolder::GetCoins() { return engine().prefs().getInt(Coins, 0); }

void DataHolder::SaveCoins(int coins) {
  engine().log().info("coins saved {}", addCoins(engine().prefs(), coins, Coins));
}

int DataHolder::GetLevelUnlocked() { return engine().prefs().getInt(unlockedAllLevels, 0); }

int DataHolder::SetLevelUnlocked() { return engine().prefs().getInt(unlockedAllLevels, 1); }

}  // namespace game
