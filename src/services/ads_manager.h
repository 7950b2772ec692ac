// The one way every screen reaches advertising and analytics: starts the ads mediation, puts up the
// top banner, chooses the network of each interstitial and rewarded video by a fixed order of
// preference, grants a completed video's reward (a level opened in the menu, or the current level
// skipped), and passes the native-banner and analytics calls on. Kept across scene loads; a copy in a
// scene loaded later removes its own object at once.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/packages/ads_mediation.h"

namespace game {

class AdmobNativeBanner;
class FireBaseHandler;

class AdsManager : public hd::Component {
 public:
  static hd::Ref<AdsManager> Instance;  // the kept instance
  static void resetStatics();

  bool BannerOnStart = true;                   // activation shows the top banner
  hd::Ref<FireBaseHandler> _FireBaseHandler;   // receiver of the analytics calls
  hd::Ref<AdmobNativeBanner> NativeBanner;     // receiver of the native-banner calls

  void onCreate() override;
  void onActivate() override;
  void onDeactivate() override;

  // Full-screen ads.
  void ShowInterstitialAd();
  void ShowFB_Interstital();
  void ShowRewardedAd();
  void ShowFB_RewardedAd();

  // Banners.
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void ShowAdNetwokBanner(hd::AdNetwork adnetwork, hd::AdBannerPosition bannerPosition, hd::AdBannerSize bannerSize);
  void ShowAdmobBanner();
  void FacebookBanner();
  void ApplovinBanner();
  void ShowNativeBanner();
  void HideNativeBanner();
  void DestroyNativeBanner();

  /// Grants the reward named by the stored "RewadedVideoType".
  void RewardedGranted();

  // Analytics, passed to _FireBaseHandler (a missing one throws hd::MissingReference).
  void GameStartAnalytics();
  void LevelStartAnalytics(int level);
  void LevelCompleteAnalytics(int level);
  void LevelFailAnalytics(int level);
  void BackToHomeAnalytics(int level);

  /// The engine vendor's two named placements.
  static constexpr std::string_view kEngineInterstitialPlacement = "video";
  static constexpr std::string_view kEngineRewardedPlacement = "rewardedVideo";

 private:
  void ShowInterstitial(hd::AdNetwork adnetwork, std::string_view placement);
  void showRewarded(hd::AdNetwork adNetwork, std::string_view placement);
  /// Shows one ad of `kind` from the first ready network, with its debug line, or asks all four to load.
  void showFirstReady(hd::AdKind kind);
  void InterstitialAdCompletedHandler(hd::AdNetwork network, const std::string& placement);
  void RewardedAdCompletedHandler(hd::AdNetwork network, const std::string& location);
  void RewardedAdSkippedHandler(hd::AdNetwork network, const std::string& location);
  void RuntimeStartedHandler();
  /// The engine's ads mediation; null in an engine without one (every call then does nothing).
  hd::AdsMediation* ads() const;

  hd::AdsMediation::ListenerId subscription_ = 0;
};

}  // namespace game
