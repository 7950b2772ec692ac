#include "services/demo_script.h"

#include <string>

#include "platform/core/engine.h"
#include "services/ads_manager.h"

namespace game {
namespace {

// The panel's analytics buttons write nothing when the handler is missing.
template <class F>
void withAds(F call) {
  if (!AdsManager::Instance) return;
  try {
    call(*AdsManager::Instance);
  } catch (const hd::MissingReference&) {
  }
}

}  // namespace

void DemoScript::onStart() { UpdateCoins(); }

void DemoScript::UpdateCoins() {
  if (CoinsText) CoinsText->setText(std::to_string(engine().prefs().getInt("Coins", 0)));
}

void DemoScript::SHowBanner() { withAds([](AdsManager& ads) { ads.ShowBanner(); }); }

// The same default-network top banner as SHowBanner.
void DemoScript::ShowFB_Banner() { withAds([](AdsManager& ads) { ads.ShowBanner(); }); }

void DemoScript::HideBanner() { withAds([](AdsManager& ads) { ads.HideBanner(); }); }

void DemoScript::SHowInters() { withAds([](AdsManager& ads) { ads.ShowInterstitialAd(); }); }

// Writes no reward type: a completed video grants whatever type is stored.
void DemoScript::ShowRewarded() { withAds([](AdsManager& ads) { ads.ShowRewardedAd(); }); }

void DemoScript::LevelStartAnalytics() { withAds([](AdsManager& ads) { ads.LevelStartAnalytics(1); }); }

void DemoScript::LevelCompleteAnalytics() { withAds([](AdsManager& ads) { ads.LevelCompleteAnalytics(1); }); }

void DemoScript::LevelFailAnalytics() { withAds([](AdsManager& ads) { ads.LevelFailAnalytics(1); }); }

}  // namespace game
