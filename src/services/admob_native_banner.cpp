/*
 * Drives the newest banner view through the engine's native-banner SDK, which is looked up again
 * on every call, so without that SDK the calls do nothing. RequestBanner stores the id of the view
 * it creates, and HideBanner and DestroyBanner work on that stored id. The SDK reports back
 * through callbacks bound to the Handle methods, which write a log line and change no state.
 */
#include "services/admob_native_banner.h"

#include "platform/core/engine.h"

namespace game {

hd::NativeBannerSdk* AdmobNativeBanner::sdk() const { return engine().findSystem<hd::NativeBannerSdk>(); }

hd::NativeBannerSize AdmobNativeBanner::sdkSize(BannerSize size) {
  switch (size) {
    case BannerSize::BANNER_320X50: return hd::NativeBannerSize::Standard;
    case BannerSize::LARGE_BANNER_320X100: return hd::NativeBannerSize::Smart;
    case BannerSize::MEDIUM_RECTANGLE_300X250: return hd::NativeBannerSize::MediumRectangle;
  }
  // Reached only by a value outside the three enumerators, such as one cast from an integer; it
  // gets the standard size.
  return hd::NativeBannerSize::Standard;
}

void AdmobNativeBanner::RequestBanner() {
  hd::NativeBannerSdk* banners = sdk();
  if (!banners) return;
  // An earlier view is left as it is; only the new one is reached from now on.
  bannerView = banners->createView(Android_ID, sdkSize(SelectBannerType), BannerPosition);
  hd::NativeBannerListener listener;
  listener.loaded = [this] { HandleOnAdLoaded(); };
  listener.failedToLoad = [this](const std::string& message) { HandleOnAdFailedToLoad(message); };
  listener.opened = [this] { HandleOnAdOpened(); };
  listener.closed = [this] { HandleOnAdClosed(); };
  listener.leavingApplication = [this] { HandleOnAdLeavingApplication(); };
  // Set before load, so that a notification raised during loading already finds its handler. The
  // lambdas hold this, so the component has to outlive their last call.
  banners->setListener(*bannerView, *this, std::move(listener));
  banners->load(*bannerView, hd::AdRequest{});
}

void AdmobNativeBanner::HideBanner() {
  if (hd::NativeBannerSdk* banners = sdk(); banners && bannerView) banners->hide(*bannerView);
}

void AdmobNativeBanner::DestroyBanner() {
  if (hd::NativeBannerSdk* banners = sdk(); banners && bannerView) banners->destroy(*bannerView);
}

void AdmobNativeBanner::HandleOnAdLoaded() { engine().log().info("HandleAdLoaded event received"); }

void AdmobNativeBanner::HandleOnAdFailedToLoad(const std::string& message) {
  engine().log().info("HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobNativeBanner::HandleOnAdOpened() { engine().log().info("HandleAdOpened event received"); }

void AdmobNativeBanner::HandleOnAdClosed() { engine().log().info("HandleAdClosed event received"); }

void AdmobNativeBanner::HandleOnAdLeavingApplication() { engine().log().info("HandleAdLeavingApplication event received"); }

}  // namespace game
