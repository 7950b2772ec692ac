/*
 * Routes requests for full-screen ads, banners and analytics events to the ads mediation, the
 * native banner component and the analytics handler. Activation subscribes four callbacks to the
 * mediation, and deactivation removes them by the stored id. Full-screen requests test readiness
 * first: a ready network shows its ad, otherwise a load is asked for and nothing appears on that
 * call. A completed rewarded video comes back through RewardedAdCompletedHandler, and
 * RewardedGranted picks the reward from a stored preference, not from the network or placement.
 */
#include "services/ads_manager.h"

#include <array>

#include "core/game_manager.h"
#include "core/progress_rules.h"
#include "frontend/mainmenu_handler.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "services/admob_native_banner.h"
#include "services/fire_base_handler.h"

namespace game {
namespace {

using hd::AdKind;
using hd::AdNetwork;

// The networks in the order they are asked, each with the placement used for each kind of ad.
struct Choice {
  AdNetwork network;
  std::string_view interstitialPlacement;
  std::string_view rewardedPlacement;
  const char* interstitialLine;
  const char* rewardedLine;
};
// Order is preference: showFirstReady walks from the front and stops at the first ready network.
// Keep the array size equal to the number of entries, since a missing entry would be
// value-initialized, with null log lines.
constexpr std::array<Choice, 4> kChoices{{
    {AdNetwork::EngineAds, AdsManager::kEngineInterstitialPlacement, AdsManager::kEngineRewardedPlacement,
     "EngineAds Interstitial Ad ", "EngineAds Rewarded Ad "},
    {AdNetwork::AudienceNetwork, hd::kDefaultPlacement, hd::kDefaultPlacement, "Facebook Interstitial Ad ",
     "Facebook Rewarded Ad "},
    {AdNetwork::AdMob, hd::kDefaultPlacement, hd::kDefaultPlacement, "Admobe Interstitial Ad ", "Admobe Rewarded Ad "},
    {AdNetwork::AppLovin, hd::kDefaultPlacement, hd::kDefaultPlacement, "AppLovin Interstitial Ad ",
     "AppLovin Rewarded Ad "},
}};

std::string_view placementFor(const Choice& c, AdKind kind) {
  return kind == AdKind::Interstitial ? c.interstitialPlacement : c.rewardedPlacement;
}

}  // namespace

hd::Ref<AdsManager> AdsManager::Instance;

void AdsManager::resetStatics() { Instance = {}; }

hd::AdsMediation* AdsManager::ads() const { return engine().findSystem<hd::AdsMediation>(); }

void AdsManager::onCreate() {
  if (!Instance) {
    Instance = ref<AdsManager>();
    engine().keepAcrossLoads(objectRef());
  } else {
    engine().destroyImmediate(objectRef());
  }
  // The isInitialized test keeps a mediation that is already running from being started a second
  // time.
  if (hd::AdsMediation* mediation = ads(); mediation && !mediation->isInitialized()) mediation->initialize();
}

void AdsManager::onActivate() {
  if (hd::AdsMediation* mediation = ads()) {
    hd::AdsListener listener;
    listener.runtimeStarted = [this] { RuntimeStartedHandler(); };
    listener.interstitialCompleted = [this](AdNetwork n, const std::string& p) { InterstitialAdCompletedHandler(n, p); };
    listener.rewardedCompleted = [this](AdNetwork n, const std::string& p) { RewardedAdCompletedHandler(n, p); };
    listener.rewardedSkipped = [this](AdNetwork n, const std::string& p) { RewardedAdSkippedHandler(n, p); };
    // The id is kept because onDeactivate needs it to remove these lambdas, which hold this and
    // must not be called once the component is gone. Without a mediation it stays 0.
    subscription_ = mediation->subscribe(*this, std::move(listener));
  }
  if (BannerOnStart) ShowBanner();
}

void AdsManager::onDeactivate() {
  // An id of 0 means no subscription. Clearing it afterwards keeps a second deactivation from
  // unsubscribing the same id again.
  if (hd::AdsMediation* mediation = ads(); mediation && subscription_) mediation->unsubscribe(subscription_);
  subscription_ = 0;
}

void AdsManager::ShowInterstitial(AdNetwork adnetwork, std::string_view placement) {
  hd::AdsMediation* mediation = ads();
  if (mediation && mediation->isReady(AdKind::Interstitial, adnetwork, placement))
    mediation->show(AdKind::Interstitial, adnetwork, placement);
}

void AdsManager::showRewarded(AdNetwork adNetwork, std::string_view placement) {
  hd::AdsMediation* mediation = ads();
  if (mediation && mediation->isReady(AdKind::Rewarded, adNetwork, placement))
    mediation->show(AdKind::Rewarded, adNetwork, placement);
}

void AdsManager::showFirstReady(AdKind kind) {
  hd::AdsMediation* mediation = ads();
  if (!mediation) return;
  // Example for Rewarded with EngineAds not ready but AudienceNetwork and AdMob ready: the first
  // is skipped, the second is shown with "Facebook Rewarded Ad ", and the return leaves AdMob
  // unasked and no load requested.
  for (const Choice& c : kChoices) {
    if (!mediation->isReady(kind, c.network, placementFor(c, kind))) continue;
    if (kind == AdKind::Interstitial) {
      ShowInterstitial(c.network, c.interstitialPlacement);
      engine().log().info(c.interstitialLine);
    } else {
      showRewarded(c.network, c.rewardedPlacement);
      engine().log().info(c.rewardedLine);
    }
    return;
  }
  // Reached only when no network was ready; the loads serve a later call, which walks the list
  // again.
  for (const Choice& c : kChoices) mediation->load(kind, c.network, placementFor(c, kind));
}

void AdsManager::ShowInterstitialAd() { showFirstReady(AdKind::Interstitial); }

void AdsManager::ShowRewardedAd() { showFirstReady(AdKind::Rewarded); }

// Tries AudienceNetwork alone, without falling back to the other networks: a miss only starts a
// load there, for a later call.
void AdsManager::ShowFB_Interstital() {
  hd::AdsMediation* mediation = ads();
  if (!mediation) return;
  if (mediation->isReady(AdKind::Interstitial, AdNetwork::AudienceNetwork, hd::kDefaultPlacement)) {
    ShowInterstitial(AdNetwork::AudienceNetwork, hd::kDefaultPlacement);
    engine().log().info("Facebook Interstitial Ad ");
  } else {
    mediation->load(AdKind::Interstitial, AdNetwork::AudienceNetwork, hd::kDefaultPlacement);
  }
}

void AdsManager::ShowFB_RewardedAd() {
  hd::AdsMediation* mediation = ads();
  if (!mediation) return;
  if (mediation->isReady(AdKind::Rewarded, AdNetwork::AudienceNetwork, hd::kDefaultPlacement)) {
    showRewarded(AdNetwork::AudienceNetwork, hd::kDefaultPlacement);
    engine().log().info("Facebook Rewarded Ad ");
  } else {
    mediation->load(AdKind::Rewarded, AdNetwork::AudienceNetwork, hd::kDefaultPlacement);
  }
}

void AdsManager::ShowBanner() {
  if (hd::AdsMediation* mediation = ads()) mediation->showBanner(hd::AdBannerPosition::Top, hd::AdBannerSize::Standard);
}

void AdsManager::HideBanner() {
  hd::AdsMediation* mediation = ads();
  if (!mediation) return;
  // The call without a network pairs with ShowBanner; the loop is for banners put up by network
  // through ShowAdNetwokBanner.
  mediation->hideBanner();
  for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::AudienceNetwork, AdNetwork::AppLovin})
    mediation->hideBanner(n, hd::kDefaultPlacement);
}

void AdsManager::DestroyBanner() {
  hd::AdsMediation* mediation = ads();
  if (!mediation) return;
  mediation->destroyBanner();
  for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::AudienceNetwork, AdNetwork::AppLovin})
    mediation->destroyBanner(n, hd::kDefaultPlacement);
}

void AdsManager::ShowAdNetwokBanner(AdNetwork adnetwork, hd::AdBannerPosition bannerPosition, hd::AdBannerSize bannerSize) {
  if (hd::AdsMediation* mediation = ads()) mediation->showBanner(adnetwork, bannerPosition, bannerSize);
}

void AdsManager::ShowAdmobBanner() {
  // Goes first so that the AdMob banner replaces one already put up by the default network or the
  // three named ones, instead of joining it.
  DestroyBanner();
  ShowAdNetwokBanner(AdNetwork::AdMob, hd::AdBannerPosition::Top, hd::AdBannerSize::Standard);
}

void AdsManager::FacebookBanner() {
  ShowAdNetwokBanner(AdNetwork::AudienceNetwork, hd::AdBannerPosition::Top, hd::AdBannerSize::Smart);
}

void AdsManager::ApplovinBanner() {
  DestroyBanner();
  ShowAdNetwokBanner(AdNetwork::AppLovin, hd::AdBannerPosition::Top, hd::AdBannerSize::Standard);
}

// Native banners bypass the mediation, so HideBanner and DestroyBanner do not reach them; they
// need the two methods below.
void AdsManager::ShowNativeBanner() { NativeBanner->RequestBanner(); }

void AdsManager::HideNativeBanner() { NativeBanner->HideBanner(); }

void AdsManager::DestroyNativeBanner() { NativeBanner->DestroyBanner(); }

// The type stored at the moment the video completes decides the reward, so a screen must write it
// before asking for the ad. An unknown type grants nothing, and UnlockLevel does nothing while
// there is no main menu instance.
void AdsManager::RewardedGranted() {
  const std::string type = engine().prefs().getString("RewadedVideoType", "");
  if (type == "UnlockLevel") {
    if (MainmenuHandler::Instance) MainmenuHandler::Instance->VideoUnlocklevel();
  } else if (type == "SkipLevelAd") {
    // The rules need the live gameplay manager's number of levels; without one nothing changes.
    if (!GameManager::Instance) return;
    // Passes the last level's index, not the count: ten levels give 9. The cast to int comes
    // before the subtraction, so an empty list gives -1 instead of wrapping around as an unsigned
    // size would. The preferences are updated before Restartlevel runs.
    applyLevelSkipped(engine().prefs(), static_cast<int>(GameManager::Instance->Gamelevels.size()) - 1);
    GameManager::Instance->Restartlevel();
  }
}

void AdsManager::GameStartAnalytics() { _FireBaseHandler->GameStartAnalytics(); }

void AdsManager::LevelStartAnalytics(int level) { _FireBaseHandler->LevelStart(level); }

void AdsManager::LevelCompleteAnalytics(int level) { _FireBaseHandler->LevelWinAnalytics(level); }

void AdsManager::LevelFailAnalytics(int level) { _FireBaseHandler->LevelFailAnalytics(level); }

void AdsManager::BackToHomeAnalytics(int level) { _FireBaseHandler->BackToHomeAnalytics(level); }

void AdsManager::InterstitialAdCompletedHandler(AdNetwork, const std::string&) {
  engine().log().info("Interstitial ad has been closed.");
}

void AdsManager::RewardedAdCompletedHandler(AdNetwork, const std::string&) {
  engine().log().info("Rewarded ad has completed. The user should be rewarded now.");
  RewardedGranted();
}

// Does not call RewardedGranted, so a skipped video leaves only a log line.
void AdsManager::RewardedAdSkippedHandler(AdNetwork, const std::string&) {
  engine().log().info("Rewarded ad was skipped. The user should NOT be rewarded.");
}

void AdsManager::RuntimeStartedHandler() { engine().log().info("Ads mediation runtime has been initialized."); }

}  // namespace game
