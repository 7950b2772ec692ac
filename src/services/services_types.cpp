/*
 * Fills two shared tables in one pass: the type registry, which ties text names to enum values,
 * fields and member functions, and the validation rules, which later inspect scenes. The member
 * pointers are checked by the compiler, but the strings beside them are not, so renaming a member
 * forces an edit here while its registered name can stay as it was. A behaviour's public members
 * are reachable by name only where they are listed. The rule at the end captures nothing, so it
 * can run long after the registration has returned.
 */
#include "services/services_types.h"

#include "platform/core/type_registry.h"
#include "platform/scene/scene_validator.h"
#include "services/admob_native_banner.h"
#include "services/ads_manager.h"
#include "services/demo_script.h"
#include "services/fire_base_handler.h"
#include "services/firebase_notifications.h"
#include "services/screen_banner.h"

namespace game {

void registerServicesTypes() {
  hd::TypeRegistry& r = hd::TypeRegistry::instance();

  // This enum is nested in its class, so the registered name carries the class as a prefix, while
  // the position enum below goes in under its bare name. An enumerator added in C++ has no name in
  // the registry until it gets a pair here.
  r.addEnum<AdmobNativeBanner::BannerSize>(
      "AdmobNativeBanner.BannerSize",
      {{"BANNER_320X50", AdmobNativeBanner::BannerSize::BANNER_320X50},
       {"LARGE_BANNER_320X100", AdmobNativeBanner::BannerSize::LARGE_BANNER_320X100},
       {"MEDIUM_RECTANGLE_300X250", AdmobNativeBanner::BannerSize::MEDIUM_RECTANGLE_300X250}});
  r.addEnum<hd::NativeBannerPosition>("NativeBannerPosition", {{"Top", hd::NativeBannerPosition::Top},
                                                                {"Bottom", hd::NativeBannerPosition::Bottom},
                                                                {"TopLeft", hd::NativeBannerPosition::TopLeft},
                                                                {"TopRight", hd::NativeBannerPosition::TopRight},
                                                                {"BottomLeft", hd::NativeBannerPosition::BottomLeft},
                                                                {"BottomRight", hd::NativeBannerPosition::BottomRight},
                                                                {"Center", hd::NativeBannerPosition::Center}});
  // Two of the fields are one ad id per platform; the operations cover the banner's whole life,
  // from request to destruction.
  r.add<AdmobNativeBanner>("AdmobNativeBanner")
      .field("Android_ID", &AdmobNativeBanner::Android_ID)
      .field("IOS_ID", &AdmobNativeBanner::IOS_ID)
      .field("SelectBannerType", &AdmobNativeBanner::SelectBannerType)
      .field("BannerPosition", &AdmobNativeBanner::BannerPosition)
      .operation("RequestBanner", &AdmobNativeBanner::RequestBanner)
      .operation("ShowBanner", &AdmobNativeBanner::ShowBanner)
      .operation("HideBanner", &AdmobNativeBanner::HideBanner)
      .operation("DestroyBanner", &AdmobNativeBanner::DestroyBanner);

  // Only operations are listed, so no field of the handler can be set by name through this entry.
  r.add<FireBaseHandler>("FireBaseHandler")
      .operation("GameStartAnalytics", &FireBaseHandler::GameStartAnalytics)
      .operation("LevelStart", &FireBaseHandler::LevelStart)
      .operation("LevelWinAnalytics", &FireBaseHandler::LevelWinAnalytics)
      .operation("LevelFailAnalytics", &FireBaseHandler::LevelFailAnalytics)
      .operation("modeselectionAnalytics", &FireBaseHandler::modeselectionAnalytics)
      .operation("Onpausepressed", &FireBaseHandler::Onpausepressed)
      .operation("BackToHomeAnalytics", &FireBaseHandler::BackToHomeAnalytics);

  // The bare entry is enough: the work begins in the onStart override, the topic is a compile-time
  // constant and the dependency status is private.
  r.add<FirebaseNotifications>("FirebaseNotifications");

  // ShowAdNetwokBanner takes three arguments, which a binding cannot pass: the three single-network
  // banner operations are its bindable forms.
  r.add<AdsManager>("AdsManager")
      .field("BannerOnStart", &AdsManager::BannerOnStart)
      .field("_FireBaseHandler", &AdsManager::_FireBaseHandler)
      .field("NativeBanner", &AdsManager::NativeBanner)
      .operation("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
      .operation("ShowFB_Interstital", &AdsManager::ShowFB_Interstital)
      .operation("ShowRewardedAd", &AdsManager::ShowRewardedAd)
      .operation("ShowFB_RewardedAd", &AdsManager::ShowFB_RewardedAd)
      .operation("ShowBanner", &AdsManager::ShowBanner)
      .operation("HideBanner", &AdsManager::HideBanner)
      .operation("DestroyBanner", &AdsManager::DestroyBanner)
      .operation("ShowAdmobBanner", &AdsManager::ShowAdmobBanner)
      .operation("FacebookBanner", &AdsManager::FacebookBanner)
      .operation("ApplovinBanner", &AdsManager::ApplovinBanner)
      .operation("ShowNativeBanner", &AdsManager::ShowNativeBanner)
      .operation("HideNativeBanner", &AdsManager::HideNativeBanner)
      .operation("DestroyNativeBanner", &AdsManager::DestroyNativeBanner)
      .operation("RewardedGranted", &AdsManager::RewardedGranted)
      .operation("GameStartAnalytics", &AdsManager::GameStartAnalytics)
      .operation("LevelStartAnalytics", &AdsManager::LevelStartAnalytics)
      .operation("LevelCompleteAnalytics", &AdsManager::LevelCompleteAnalytics)
      .operation("LevelFailAnalytics", &AdsManager::LevelFailAnalytics)
      .operation("BackToHomeAnalytics", &AdsManager::BackToHomeAnalytics);

  // Needs no fields or operations, because its two activation overrides do all the work.
  r.add<ScreenBanner>("ScreenBanner");

  // The strings follow the members' spelling exactly, odd capitals included: SHowBanner and
  // SHowInters, but ShowRewarded. A name typed with ordinary capitals would be a different string.
  r.add<DemoScript>("DemoScript")
      .field("CoinsText", &DemoScript::CoinsText)
      .operation("UpdateCoins", &DemoScript::UpdateCoins)
      .operation("SHowBanner", &DemoScript::SHowBanner)
      .operation("ShowFB_Banner", &DemoScript::ShowFB_Banner)
      .operation("HideBanner", &DemoScript::HideBanner)
      .operation("SHowInters", &DemoScript::SHowInters)
      .operation("ShowRewarded", &DemoScript::ShowRewarded)
      .operation("LevelStartAnalytics", &DemoScript::LevelStartAnalytics)
      .operation("LevelCompleteAnalytics", &DemoScript::LevelCompleteAnalytics)
      .operation("LevelFailAnalytics", &DemoScript::LevelFailAnalytics);

  // The first argument is the rule's title; the function after it does the checking and reports
  // each problem against the object that has it.
  hd::ValidationRules::instance().add("the kept services are root objects", [](hd::CheckedScene& scene) {
    // The loop has no early exit, so one run reports each misplaced service in the scene.
    for (const hd::CheckedObject& o : scene.objects()) {
      // An object without a parent is a root and passes whatever it carries. For example, an
      // AdsManager on a root gives no report, and the same component on that root's child gives
      // one.
      if (!o.object().parent()) continue;
      if (o.component<AdsManager>())
        scene.report(o, "AdsManager", "the ads manager must be on a root object: only roots are kept across scene loads");
      // A separate test rather than an else, so a child object carrying both services gets two
      // reports.
      if (o.component<FireBaseHandler>())
        scene.report(o, "FireBaseHandler", "the analytics handler must be on a root object: only roots are kept across scene loads");
    }
  });
}

}  // namespace game
