// A banner of a chosen size straight from the native-banner ad SDK: each request makes a new view for
// the configured ad unit, size and position, listens to its five notifications (one debug line each)
// and loads it; a loaded view shows itself. Hide and destroy act on the newest view only.
#pragma once

#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/packages/native_banner_sdk.h"

namespace game {

class AdmobNativeBanner : public hd::Component {
 public:
  enum class BannerSize { BANNER_320X50, LARGE_BANNER_320X100, MEDIUM_RECTANGLE_300X250 };

  std::string Android_ID;  // the ad-unit identifier of every request
  std::string IOS_ID;      // the other mobile platform's; not read
  BannerSize SelectBannerType = BannerSize::BANNER_320X50;
  hd::NativeBannerPosition BannerPosition = hd::NativeBannerPosition::Top;

  /// Creates a new view, subscribes its handlers and loads an ad into it.
  void RequestBanner();
  void ShowBanner() { RequestBanner(); }
  /// Hides the newest view; nothing before the first request.
  void HideBanner();
  /// Destroys the newest view; nothing before the first request.
  void DestroyBanner();

  /// The SDK's size for a BannerSize: LARGE_BANNER_320X100 asks for the smart size.
  static hd::NativeBannerSize sdkSize(BannerSize size);
  /// The newest view, if any.
  std::optional<hd::BannerViewId> currentView() const { return bannerView; }

 private:
  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
  hd::NativeBannerSdk* sdk() const;

  std::optional<hd::BannerViewId> bannerView;
};

}  // namespace game
