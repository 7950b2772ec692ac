// The native banner and the screens that ask for it, on the simulated SDK; the ads stand-in's fill,
// latency and forced fill; the services' settings file; and what a window draws and does with a shown
// ad and the banners (laid out without OpenGL).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game_statics.h"
#include "core/game_types.h"
#include "platform/core/engine.h"
#include "platform/packages/native_banner_sdk.h"
#include "platform/packages/services_config.h"
#include "platform/packages/simulated_ads_mediation.h"
#include "render/ui/ad_overlay.h"
#include "services/admob_native_banner.h"
#include "services/ads_manager.h"
#include "services/screen_banner.h"

namespace {

using game::AdmobNativeBanner;
using game::AdsManager;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One step is 1/60 s, and the loop counts below follow from it: 60 frames make one second and 120
// make two.
constexpr double kFrame = 1.0 / 60.0;

// The engine owns the SDK system and the fixture owns the engine, so sdk is a borrowed pointer.
// The engine is declared first and so destroyed last, after the references to its objects.
struct Banners : ::testing::Test {
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  hd::SimulatedNativeBanners* sdk = nullptr;
  hd::Ref<AdmobNativeBanner> banner;

  Banners() {
    // Statics outlive a test's engine, so each test resets them first instead of inheriting what
    // an earlier one left.
    game::registerGameTypes();
    game::resetGameStatics();
    engine.log().addSink(log);
    hd::NativeBannerSettings settings;
    // Half a second is 30 frames, so the run(1) that follows a request leaves time for the load to
    // end.
    settings.loadSeconds = 0.5;
    sdk = static_cast<hd::SimulatedNativeBanners*>(&engine.addSystem(std::make_unique<hd::SimulatedNativeBanners>(engine, settings)));
    hd::ObjectRef services = engine.createObject("Services");
    banner = services->addComponent<AdmobNativeBanner>();
    banner->Android_ID = "unit";
    hd::Ref<AdsManager> ads = services->addComponent<AdsManager>();
    // The screen test requests nothing on banner itself, yet expects it to hold the view that its
    // ScreenBanner caused; the ads manager is what links the two.
    ads->NativeBanner = banner;
  }
  // Keeps the message texts alone, in order. ElementsAre then compares the whole log, so an extra,
  // missing or reordered message fails the test.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (auto& l : log->lines()) out.push_back(l.text);
    return out;
  }
  void run(double seconds) {
    // The added 0.5 rounds to the nearest frame where the cast alone would cut off: run(1)
    // computes 60.5 and runs 60 frames.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) engine.runFrame(kFrame);
  }
};

TEST_F(Banners, EachSizeAsksForTheSdksSizeTheLargeOneForTheSmartBanner) {
  EXPECT_EQ(AdmobNativeBanner::sdkSize(AdmobNativeBanner::BannerSize::BANNER_320X50), hd::NativeBannerSize::Standard);
  EXPECT_EQ(AdmobNativeBanner::sdkSize(AdmobNativeBanner::BannerSize::LARGE_BANNER_320X100), hd::NativeBannerSize::Smart);
  EXPECT_EQ(AdmobNativeBanner::sdkSize(AdmobNativeBanner::BannerSize::MEDIUM_RECTANGLE_300X250),
            hd::NativeBannerSize::MediumRectangle);
}

TEST_F(Banners, AScreenShownTwiceMakesTwoViewsAndHidesOnlyTheFirst) {
  hd::ObjectRef screen = engine.createObject("PauseScreen");
  // Switched off before the component is added, so that the setActive(true) below counts as the
  // first showing.
  screen->setActive(false);
  screen->addComponent<game::ScreenBanner>();
  screen->setActive(true);
  run(1);
  // Hiding keeps the first view in the SDK's list, marked hidden. Showing the screen again
  // requests a new view instead of bringing that one back, hence two views and two load messages.
  screen->setActive(false);
  screen->setActive(true);
  run(1);
  ASSERT_EQ(sdk->views().size(), 2u);
  EXPECT_TRUE(sdk->views()[0].hidden);
  EXPECT_FALSE(sdk->views()[1].hidden);
  EXPECT_TRUE(sdk->views()[1].loaded);
  EXPECT_EQ(banner->currentView(), sdk->views()[1].id);
  EXPECT_THAT(lines(), ElementsAre("HandleAdLoaded event received", "HandleAdLoaded event received"));
}

TEST_F(Banners, AnEmptyAdUnitStillRequestsAndTheFailureArrivesThroughTheHandler) {
  banner->Android_ID.clear();
  // Set to show that it does not stand in for the empty Android_ID: the request still fails.
  banner->IOS_ID = "ignored";
  banner->HideBanner();  // before any request: nothing
  banner->DestroyBanner();
  banner->RequestBanner();
  // One frame is enough here, since the failure does not wait for the 0.5 s load time. The failed
  // view still counts in the SDK's list.
  engine.runFrame(kFrame);
  ASSERT_EQ(sdk->views().size(), 1u);
  EXPECT_THAT(lines(), ElementsAre("HandleFailedToReceiveAd event received with message: Invalid ad unit id"));
}

TEST_F(Banners, APressedBannerOpensLeavesAndClosesAndAViewGoneHearsNothing) {
  banner->RequestBanner();
  // The view has to be loaded before the press, and currentView() is dereferenced below, so a
  // request must have come first.
  run(1);
  sdk->press(*banner->currentView());
  engine.runFrame(kFrame);
  EXPECT_THAT(lines(), ElementsAre("HandleAdLoaded event received", "HandleAdOpened event received",
                                   "HandleAdLeavingApplication event received", "HandleAdClosed event received"));
  // Destroying takes the view out of the SDK's list, unlike hiding, which leaves it there.
  banner->DestroyBanner();
  EXPECT_TRUE(sdk->views().empty());
}

// The ads stand-in against its settings: latency, a seeded fill, the forced fill, the suspension.
TEST(SimulatedAds, LoadsFillAfterTheirLatencyAndAShownAdSuspendsTheGameUntilItEnds) {
  hd::Engine engine;
  hd::AdsSettings settings;
  // AdMob as the defaults have it: not ready at start, 2 s, always fills.
  hd::SimulatedAdsMediation ads(engine, settings);
  using hd::AdKind;
  using hd::AdNetwork;
  EXPECT_FALSE(ads.isReady(AdKind::Interstitial, AdNetwork::AdMob, hd::kDefaultPlacement));
  ads.load(AdKind::Interstitial, AdNetwork::AdMob, hd::kDefaultPlacement);
  // 119 frames come to about 1.98 s, just short of the 2 s latency; the single frame after the
  // check is the 120th and completes it.
  for (int i = 0; i < 119; ++i) {
    engine.runFrame(kFrame);
    ads.advance();
  }
  EXPECT_FALSE(ads.isReady(AdKind::Interstitial, AdNetwork::AdMob, hd::kDefaultPlacement)) << "not before 2 s";
  engine.runFrame(kFrame);
  ads.advance();
  EXPECT_TRUE(ads.isReady(AdKind::Interstitial, AdNetwork::AdMob, hd::kDefaultPlacement));
  EXPECT_FALSE(ads.isReady(AdKind::Rewarded, AdNetwork::AdMob, hd::kDefaultPlacement)) << "per kind";

  ads.show(AdKind::Interstitial, AdNetwork::AdMob, hd::kDefaultPlacement);
  EXPECT_TRUE(engine.suspended());
  EXPECT_FALSE(ads.isReady(AdKind::Interstitial, AdNetwork::AdMob, hd::kDefaultPlacement)) << "a show empties the slot";
  const int64_t before = engine.time().gameTimeNs;
  engine.runFrame(kFrame);
  EXPECT_EQ(engine.time().gameTimeNs, before) << "game time stands still under the ad";
  // The result tells whether an ad was up: true for this one, false for the second call, which
  // finds nothing left to end.
  EXPECT_TRUE(ads.endShownAd(hd::AdEnding::Closed));
  EXPECT_FALSE(engine.suspended());
  EXPECT_FALSE(ads.endShownAd(hd::AdEnding::Closed));

  // A forced network is ready without any load, and a show does not use it up.
  ads.setFill(AdNetwork::AppLovin, true);
  EXPECT_TRUE(ads.isReady(AdKind::Rewarded, AdNetwork::AppLovin, hd::kDefaultPlacement));
  ads.show(AdKind::Rewarded, AdNetwork::AppLovin, hd::kDefaultPlacement);
  ads.endShownAd(hd::AdEnding::Completed);
  EXPECT_TRUE(ads.isReady(AdKind::Rewarded, AdNetwork::AppLovin, hd::kDefaultPlacement)) << "forced: ready again";
  ads.setFill(AdNetwork::AppLovin, false);
  // No frame runs between this load and the check, so the load call by itself does not make the
  // slot ready once forcing is off.
  ads.load(AdKind::Rewarded, AdNetwork::AppLovin, hd::kDefaultPlacement);
  EXPECT_FALSE(ads.isReady(AdKind::Rewarded, AdNetwork::AppLovin, hd::kDefaultPlacement));
}

TEST(SimulatedAds, TheSameSeedFillsTheSameLoads) {
  auto fills = [](uint64_t seed) {
    hd::Engine engine;
    hd::AdsSettings settings;
    settings.seed = seed;
    // Not ready at start, no latency, and a fill rate of one half: a single frame settles each
    // load, and both outcomes can occur.
    settings.networks[static_cast<size_t>(hd::AdNetwork::AdMob)] = {false, 0.0, 0.5};
    hd::SimulatedAdsMediation ads(engine, settings);
    std::string out;
    for (int i = 0; i < 32; ++i) {
      // Every load gets its own placement, so a slot filled in an earlier round cannot answer for
      // a later one.
      ads.load(hd::AdKind::Interstitial, hd::AdNetwork::AdMob, "p" + std::to_string(i));
      engine.runFrame(kFrame);
      ads.advance();
      out += ads.isReady(hd::AdKind::Interstitial, hd::AdNetwork::AdMob, "p" + std::to_string(i)) ? '1' : '0';
    }
    return out;
  };
  EXPECT_EQ(fills(7), fills(7));
  EXPECT_NE(fills(7), fills(8));
  // Both outcomes must appear; a run of 32 equal digits would match itself without showing that
  // the fill rate is applied.
  EXPECT_NE(fills(7).find('0'), std::string::npos);
  EXPECT_NE(fills(7).find('1'), std::string::npos);
}

TEST(ServicesSettingsFile, BadValuesAreNamedByFileAndKey) {
  struct Case {
    const char* text;
    const char* error;  // empty: it reads
  };
  // Messages are compared whole, as file, key path and reason. Keys are case-sensitive (Admob is
  // refused where AdMob reads), and a number in quotes is not converted.
  const std::vector<Case> cases{
      {R"({})", ""},
      {R"({"ads": {"networks": {"AdMob": {"fillRate": 0.25}}}, "dependencyStatus": "UnavailableUpdaterequired"})", ""},
      {R"({"ads": {"networks": {"AdMob": {"fillRate": 1.5}}}})", "s.json: ads.networks.AdMob.fillRate: 1.5 is outside 0..1"},
      {R"({"ads": {"networks": {"Admob": {}}}})", "s.json: ads.networks.Admob: not a known key"},
      {R"({"ads": {"defaultBannerNetwork": "Mine"}})", "s.json: ads.defaultBannerNetwork: expected EngineAds, AudienceNetwork, AdMob or AppLovin"},
      {R"({"ads": {"seed": -1}})", "s.json: ads.seed: expected a whole number of 0 or more"},
      {R"({"dependencyStatus": "ok"})", "s.json: dependencyStatus: expected a dependency status such as Available or UnavailableUpdaterequired"},
      {R"({"nativeBanner": {"loadSeconds": "1"}})", "s.json: nativeBanner.loadSeconds: expected a number, got string"},
      {R"({"push": {}})", "s.json: push: not a known key"},
      {R"([1])", "s.json: expected an object, got array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh for each case, so neither a setting nor a message carries over from the one before.
    hd::ServicesSettings s;
    std::string error;
    const bool ok = hd::parseServicesSettings(c.text, "s.json", s, error);
    EXPECT_EQ(ok, std::string(c.error).empty());
    EXPECT_EQ(error, c.error);
  }
  hd::ServicesSettings s;
  std::string error;
  ASSERT_TRUE(hd::parseServicesSettings(R"({"ads": {"networks": {"AdMob": {"fillRate": 0.25}}}, "dependencyStatus": "UnavailableUpdaterequired"})",
                                        "s.json", s, error));
  // An exact comparison works because 0.25 has an exact binary form.
  EXPECT_EQ(s.ads.network(hd::AdNetwork::AdMob).fillRate, 0.25);
  EXPECT_EQ(s.dependencyStatus, hd::DependencyStatus::UnavailableUpdaterequired);
}

// What the window does with a shown ad: every click is the overlay's; the interstitial's close control
// comes after its countdown; a rewarded video can be skipped, and closed as watched once it has run.
TEST(AdOverlay, AShownAdTakesEveryClickAndItsControlsEndIt) {
  hd::Engine engine;
  auto sink = std::make_shared<hd::MemoryLogSink>();
  engine.log().addSink(sink);
  hd::AdsSettings settings;
  // Short times keep the loops below small: 1 s is the 60 frames before Close, 2 s the 120 before
  // FinishWatched.
  settings.interstitialCloseSeconds = 1;
  settings.rewardedVideoSeconds = 2;
  // Registered with the engine this time, so runFrame moves the ad along and the overlay
  // functions, which are given just the engine, can find it.
  auto& ads = static_cast<hd::SimulatedAdsMediation&>(engine.addSystem(std::make_unique<hd::SimulatedAdsMediation>(engine, settings)));
  const hd::UiScreen screen = hd::uiScreenFor(1280, 720);
  // Lays the overlay out anew on each call, so it reflects the ad's present state. The target is
  // returned as a copy, since the frame it came from is gone afterwards.
  auto control = [&](hd::AdOverlayAction a) -> std::optional<hd::AdOverlayTarget> {
    for (const auto& t : hd::layOutAdOverlay(engine, screen).targets)
      if (t.action == a) return t;
    return std::nullopt;
  };
  auto clickOn = [&](const hd::AdOverlayTarget& t) {
    const hd::AdOverlayFrame frame = hd::layOutAdOverlay(engine, screen);
    return hd::clickAdOverlay(engine, frame, t.rect.x + t.rect.width / 2, t.rect.y + t.rect.height / 2);
  };

  ads.showBanner(hd::AdBannerPosition::Top, hd::AdBannerSize::Standard);
  hd::AdOverlayFrame plain = hd::layOutAdOverlay(engine, screen);
  EXPECT_FALSE(plain.covering);
  ASSERT_EQ(plain.targets.size(), 1u);
  // Here y grows upward: the top edge of the 720-high screen is at y = 720, and the point (10, 10)
  // used below is near the bottom.
  EXPECT_EQ(plain.targets[0].rect.y + plain.targets[0].rect.height, 720.0f) << "the top banner at the top edge";
  EXPECT_FALSE(hd::clickAdOverlay(engine, plain, 10, 10)) << "a click beside the banner is the game's";

  // With the fill forced, both shows below work without a load before them.
  ads.setFill(hd::AdNetwork::AdMob, true);
  ads.show(hd::AdKind::Interstitial, hd::AdNetwork::AdMob, hd::kDefaultPlacement);
  hd::AdOverlayFrame covered = hd::layOutAdOverlay(engine, screen);
  EXPECT_TRUE(covered.covering);
  EXPECT_TRUE(hd::clickAdOverlay(engine, covered, 10, 10)) << "the ad takes every click";
  EXPECT_FALSE(control(hd::AdOverlayAction::Close)) << "no close control during the countdown";
  // The countdown goes on although the shown ad suspends the game, so it cannot depend on game
  // time.
  for (int i = 0; i < 60; ++i) engine.runFrame(kFrame);
  ASSERT_TRUE(control(hd::AdOverlayAction::Close));
  EXPECT_TRUE(clickOn(*control(hd::AdOverlayAction::Close)));
  EXPECT_FALSE(ads.shownAd());

  // A rewarded video offers Skip from the start; after its 2 s FinishWatched takes that place, so
  // the two are not offered together.
  ads.show(hd::AdKind::Rewarded, hd::AdNetwork::AdMob, hd::kDefaultPlacement);
  ASSERT_TRUE(control(hd::AdOverlayAction::Skip));
  EXPECT_FALSE(control(hd::AdOverlayAction::FinishWatched));
  for (int i = 0; i < 120; ++i) engine.runFrame(kFrame);
  EXPECT_FALSE(control(hd::AdOverlayAction::Skip));
  ASSERT_TRUE(control(hd::AdOverlayAction::FinishWatched));
  EXPECT_TRUE(clickOn(*control(hd::AdOverlayAction::FinishWatched)));
  // The click on the control ended the ad, and with it the suspension.
  EXPECT_FALSE(engine.suspended());
}

}  // namespace
