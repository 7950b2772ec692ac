// The services test panel: shows the stored coin count and lets a tester put up and hide the banner,
// ask for an interstitial or a rewarded video, and send level start, complete and fail events for
// level 1. Every button goes through AdsManager::Instance; with none (or with no analytics handler
// behind it) a button does nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/ui/ui_text.h"

namespace game {

class DemoScript : public hd::Component {
 public:
  hd::Ref<hd::Text> CoinsText;  // shows the stored coin count

  void onStart() override;

  void UpdateCoins();
  void SHowBanner();
  void ShowFB_Banner();
  void HideBanner();
  void SHowInters();
  void ShowRewarded();
  void LevelStartAnalytics();
  void LevelCompleteAnalytics();
  void LevelFailAnalytics();
};

}  // namespace game
