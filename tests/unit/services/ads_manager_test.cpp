// AdsManager over a recording mediation: the order of the readiness questions and of the four loads
// for each readiness of the four networks, the reward rules of a completed video, the kept instance
// and its duplicate, the banner at activation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/data_holder.h"
#include "core/game_manager.h"
#include "core/game_statics.h"
#include "core/game_types.h"
#include "core/progress_rules.h"
#include "platform/core/engine.h"
#include "platform/packages/ads_mediation.h"
#include "services/ads_manager.h"

namespace {

using game::AdsManager;
using game::DataHolder;
using hd::AdKind;
using hd::AdNetwork;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives an AdsManager through its public calls against a mediation that shows no ads and turns
// each request into a string, so the tests can compare exact call sequences. The base fixture puts
// this mediation and a log sink into an engine, and its helper builds the manager on an inactive
// object so that settings are in place before activation. Ad endings reach the manager during the
// next engine frame, so tests run a frame between an ending and its checks. The derived fixture
// adds levels and stored progress, which must be set before the ending is raised.
constexpr double kFrame = 1.0 / 60.0;

// Answers readiness from a set of ready networks and writes every call down.
class RecordingAds : public hd::AdsMediation {
 public:
  using AdsMediation::AdsMediation;
  // The first addManager already leaves "initialize" here, so tests that compare later calls clear
  // the list after creating the manager.
  std::vector<std::string> calls;
  // One set answers for interstitials and rewarded videos alike; a network cannot be ready for one
  // kind and not the other.
  std::set<AdNetwork> ready;
  bool initialized = false;

  bool isInitialized() const override { return initialized; }
  void initialize() override {
    initialized = true;
    calls.push_back("initialize");
    // The listener hears this in a later frame, not inside the call: a manager deactivated before
    // the first frame writes no line for the started runtime.
    notifyRuntimeStarted();
  }
  void showBanner(hd::AdBannerPosition, hd::AdBannerSize size) override {
    calls.push_back(size == hd::AdBannerSize::Smart ? "banner smart" : "banner");
  }
  void showBanner(AdNetwork n, hd::AdBannerPosition, hd::AdBannerSize size) override {
    // The position is dropped and the size survives only as a suffix, so a smart banner reads
    // "banner AudienceNetwork smart" and any other size gives "banner AdMob".
    calls.push_back(std::string("banner ") + name(n) + (size == hd::AdBannerSize::Smart ? " smart" : ""));
  }
  void hideBanner() override { calls.push_back("hide"); }
  void hideBanner(AdNetwork n, std::string_view p) override { calls.push_back("hide " + name(n) + " " + std::string(p)); }
  void destroyBanner() override { calls.push_back("destroy"); }
  void destroyBanner(AdNetwork n, std::string_view p) override {
    calls.push_back("destroy " + name(n) + " " + std::string(p));
  }
  bool isReady(AdKind k, AdNetwork n, std::string_view p) override {
    // The question is recorded before it is answered, so networks that were asked and turned down
    // also appear in the expected sequences.
    calls.push_back(kind(k) + "ready? " + name(n) + " " + std::string(p));
    return ready.count(n) > 0;
  }
  void show(AdKind k, AdNetwork n, std::string_view p) override {
    calls.push_back(kind(k) + "show " + name(n) + " " + std::string(p));
  }
  void load(AdKind k, AdNetwork n, std::string_view p) override {
    calls.push_back(kind(k) + "load " + name(n) + " " + std::string(p));
  }
  // Raises an ending as the mediation would. The network is fixed to AdMob and the placement to
  // the default, so tests of endings vary only in kind and outcome.
  void end(AdKind k, hd::AdEnding e) { notifyEnded(k, e, AdNetwork::AdMob, std::string(hd::kDefaultPlacement)); }

 private:
  static std::string name(AdNetwork n) { return std::string(hd::adNetworkName(n)); }
  // Interstitial calls carry no prefix; any other kind gets "rewarded ", as in "rewarded load
  // AdMob DefaultPlacement".
  static std::string kind(AdKind k) { return k == AdKind::Interstitial ? "" : "rewarded "; }
};

struct Ads : ::testing::Test {
  hd::Engine engine;
  std::shared_ptr<hd::MemoryLogSink> log = std::make_shared<hd::MemoryLogSink>();
  // Not owned: the engine holds the system, so the pointer is good for as long as the fixture's
  // engine.
  RecordingAds* ads = nullptr;

  Ads() {
    game::registerGameTypes();
    // The kept instance and the current level are static and outlive a single test, so they are
    // reset before anything is created.
    game::resetGameStatics();
    engine.log().addSink(log);
    ads = static_cast<RecordingAds*>(&engine.addSystem(std::make_unique<RecordingAds>(engine)));
  }
  hd::Ref<AdsManager> addManager(bool bannerOnStart = false) {
    hd::ObjectRef o = engine.createObject("Services");
    // With the object inactive, adding the component does not activate it yet. BannerOnStart can
    // then be set before the activation that reads it; on an active object the banner would be
    // decided from the default value.
    o->setActive(false);
    hd::Ref<AdsManager> m = o->addComponent<AdsManager>();
    m->BannerOnStart = bannerOnStart;
    o->setActive(true);
    // The reference is already empty when the new manager turned out to be a duplicate and removed
    // itself during activation.
    return m;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (auto& l : log->lines()) out.push_back(l.text);
    return out;
  }
};

const std::vector<std::string> kFourInterstitialQuestions{
    "ready? EngineAds video", "ready? AudienceNetwork DefaultPlacement", "ready? AdMob DefaultPlacement",
    "ready? AppLovin DefaultPlacement"};

TEST_F(Ads, AnInterstitialComesFromTheFirstReadyNetworkOrAllFourLoadOne) {
  // Each case gives the ready networks, the full expected call sequence and the log lines written
  // during that one request.
  struct Case {
    const char* what;
    std::set<AdNetwork> ready;
    std::vector<std::string> calls;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases{
      {"none ready: four questions, then four loads in the same order, nothing shown or written",
       {},
       {"ready? EngineAds video", "ready? AudienceNetwork DefaultPlacement", "ready? AdMob DefaultPlacement",
        "ready? AppLovin DefaultPlacement", "load EngineAds video", "load AudienceNetwork DefaultPlacement",
        "load AdMob DefaultPlacement", "load AppLovin DefaultPlacement"},
       {}},
      {"the engine's network ready: no other network is asked",
       {AdNetwork::EngineAds, AdNetwork::AdMob},
       {"ready? EngineAds video", "ready? EngineAds video", "show EngineAds video"},
       {"EngineAds Interstitial Ad "}},
      {"Audience Network and AdMob ready: Audience Network's is shown, AdMob is not asked",
       {AdNetwork::AudienceNetwork, AdNetwork::AdMob},
       {"ready? EngineAds video", "ready? AudienceNetwork DefaultPlacement", "ready? AudienceNetwork DefaultPlacement",
        "show AudienceNetwork DefaultPlacement"},
       {"Facebook Interstitial Ad "}},
      {"AdMob alone",
       {AdNetwork::AdMob},
       {"ready? EngineAds video", "ready? AudienceNetwork DefaultPlacement", "ready? AdMob DefaultPlacement",
        "ready? AdMob DefaultPlacement", "show AdMob DefaultPlacement"},
       {"Admobe Interstitial Ad "}},
      {"AppLovin alone: asked last",
       {AdNetwork::AppLovin},
       {kFourInterstitialQuestions[0], kFourInterstitialQuestions[1], kFourInterstitialQuestions[2],
        kFourInterstitialQuestions[3], "ready? AppLovin DefaultPlacement", "show AppLovin DefaultPlacement"},
       {"AppLovin Interstitial Ad "}},
  };
  // One manager serves all the cases, so each request must depend on the current readiness and not
  // on what an earlier case loaded or showed.
  hd::Ref<AdsManager> m = addManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ads->ready = c.ready;
    ads->calls.clear();
    // The log is not cleared between cases. Remembering its length lets the check below cut out
    // just the lines of this request.
    const size_t before = log->lines().size();
    m->ShowInterstitialAd();
    // The chosen network is asked twice, once in the search and once more directly before its
    // show. With AdMob alone that makes four questions, the last two both for AdMob, and then the
    // show.
    EXPECT_THAT(ads->calls, ElementsAreArray(c.calls));
    const std::vector<std::string> all = lines();
    std::vector<std::string> written(all.begin() + static_cast<long>(before), all.end());
    EXPECT_THAT(written, ElementsAreArray(c.lines));
  }
}

TEST_F(Ads, ARewardedVideoUsesTheEnginesRewardedPlacementAndTheSameOrder) {
  hd::Ref<AdsManager> m = addManager();
  ads->calls.clear();
  m->ShowRewardedAd();
  m->ShowRewardedAd();  // an immediate second call asks for the same four loads again
  const std::vector<std::string> round{"rewarded ready? EngineAds rewardedVideo", "rewarded ready? AudienceNetwork DefaultPlacement",
                                       "rewarded ready? AdMob DefaultPlacement", "rewarded ready? AppLovin DefaultPlacement",
                                       "rewarded load EngineAds rewardedVideo", "rewarded load AudienceNetwork DefaultPlacement",
                                       "rewarded load AdMob DefaultPlacement", "rewarded load AppLovin DefaultPlacement"};
  std::vector<std::string> twice = round;
  twice.insert(twice.end(), round.begin(), round.end());
  // Two calls must give the eight entries twice, sixteen in all; a request that remembered its
  // pending loads would leave out the second half.
  EXPECT_THAT(ads->calls, ElementsAreArray(twice));

  ads->ready = {AdNetwork::AudienceNetwork};
  ads->calls.clear();
  m->ShowRewardedAd();
  EXPECT_THAT(ads->calls, ElementsAre("rewarded ready? EngineAds rewardedVideo", "rewarded ready? AudienceNetwork DefaultPlacement",
                                      "rewarded ready? AudienceNetwork DefaultPlacement",
                                      "rewarded show AudienceNetwork DefaultPlacement"));
  // The trailing space belongs to the written text and is compared too.
  EXPECT_EQ(lines().back(), "Facebook Rewarded Ad ");
}

TEST_F(Ads, BannersGoToTheirNetworksInTheirOrder) {
  hd::Ref<AdsManager> m = addManager();
  ads->calls.clear();
  m->HideBanner();
  m->DestroyBanner();
  m->ShowAdmobBanner();
  m->FacebookBanner();
  // Each hide or destroy round is the general call followed by AdMob, AudienceNetwork and
  // AppLovin. A second destroy round stands before the AdMob banner, but none stands between the
  // two banners, so the AudienceNetwork banner does not remove the AdMob one.
  EXPECT_THAT(ads->calls,
              ElementsAre("hide", "hide AdMob DefaultPlacement", "hide AudienceNetwork DefaultPlacement",
                          "hide AppLovin DefaultPlacement", "destroy", "destroy AdMob DefaultPlacement",
                          "destroy AudienceNetwork DefaultPlacement", "destroy AppLovin DefaultPlacement", "destroy",
                          "destroy AdMob DefaultPlacement", "destroy AudienceNetwork DefaultPlacement",
                          "destroy AppLovin DefaultPlacement", "banner AdMob", "banner AudienceNetwork smart"));
}

TEST_F(Ads, TheKeptInstanceStartsTheRuntimeOnceAndADuplicateShowsNoSecondBanner) {
  hd::Ref<AdsManager> first = addManager(true);
  hd::Ref<AdsManager> second = addManager(true);
  EXPECT_FALSE(second) << "the duplicate removes its own object at once";
  EXPECT_EQ(AdsManager::Instance, first);
  // The activation banner goes through the overload without a network, hence the bare "banner".
  EXPECT_THAT(ads->calls, ElementsAre("initialize", "banner"));

  engine.runFrame(kFrame);
  EXPECT_THAT(lines(), ElementsAre("Ads mediation runtime has been initialized."));
  // The first instance keeps its subscriptions: a closed interstitial is heard once.
  ads->end(AdKind::Interstitial, hd::AdEnding::Closed);
  engine.runFrame(kFrame);
  const std::vector<std::string> all = lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Interstitial ad has been closed."), 1);
}

TEST_F(Ads, WithBannerOnStartFalseActivationShowsNoBannerAndDeactivationStopsListening) {
  hd::Ref<AdsManager> m = addManager(false);
  EXPECT_THAT(ads->calls, ElementsAre("initialize"));
  // Done before any frame has run, so the started event is still waiting when the manager stops
  // listening.
  m->object().setActive(false);
  ads->end(AdKind::Rewarded, hd::AdEnding::Skipped);
  engine.runFrame(kFrame);
  EXPECT_THAT(lines(), ElementsAre()) << "runtime started and skipped reach no one once unsubscribed";
}

// A gameplay manager with N levels, the stored progress and the current level: the reward of a
// completed video with "SkipLevelAd" stored.
struct Skip : Ads {
  // Kept so that tests can destroy the manager themselves, either between cases or to check a
  // reward with none present.
  hd::Ref<game::GameManager> gm;
  void play(int levels, int current, int unlocked, std::vector<int> videoLevels) {
    gm = engine.createObject("GameManager")->addComponent<game::GameManager>();
    gm->Gamelevels.resize(static_cast<size_t>(levels));
    DataHolder::currentlevel = current;
    // A negative count leaves the key absent instead of storing it, which lets a case cover the
    // default read.
    if (unlocked >= 0) engine.prefs().setInt("unlockedLevels", unlocked);
    for (int v : videoLevels) engine.prefs().setInt(game::videoUnlockKey(v), 1);
    // The stored type selects what a completed video grants; tests that need another type
    // overwrite it after this call.
    engine.prefs().setString("RewadedVideoType", "SkipLevelAd");
  }
};

TEST_F(Skip, ACompletedVideoSkipsTheLevelByTheThreeRules) {
  struct Case {
    const char* what;
    // Number of levels, current level and stored unlock count before the video, passed to play in
    // that order.
    int n, c, u;
    std::vector<int> video;
    int newC;
    int newU;          // "unlockedLevels" afterwards, -1: absent
    int newVideoFlag;  // the level newly stored as video-opened, -1: none
  };
  // Rule 1 needs a level up to u with a next one: c=3, u=3 gives 4 and raises u to 4, while c=2,
  // u=5 gives 3 and keeps 5. Rule 2 takes a level above u that was opened by video: c=6, u=3 gives
  // 7, flags 7 and leaves u alone. Anything else is rule 3, back to level 0 with u unchanged; with
  // n=10, level 9 has no next.
  const std::vector<Case> cases{
      {"rule 1 at the highest open level: it opens the next", 10, 3, 3, {}, 4, 4, -1},
      {"rule 1 below the highest: the count stays", 10, 2, 5, {}, 3, 5, -1},
      {"rule 1 with nothing stored: u reads 0", 10, 0, -1, {}, 1, 1, -1},
      {"rule 2: a video-opened level passes the video opening on", 10, 6, 3, {6}, 7, 3, 7},
      {"rule 3: the last level goes back to the first", 10, 9, 9, {}, 0, 9, -1},
      {"rule 3: a level above u not opened by video", 10, 6, 3, {}, 0, 3, -1},
      {"rule 2 does not apply on the last level", 10, 9, 3, {9}, 0, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::resetGameStatics();
    // Must come before play, which writes this case's progress into the same preferences; flags
    // left from an earlier case would otherwise count as video-opened.
    engine.prefs().deleteAll();
    play(c.n, c.c, c.u, c.video);
    hd::Ref<AdsManager> m = addManager();
    ads->end(AdKind::Rewarded, hd::AdEnding::Completed);
    engine.runFrame(kFrame);
    EXPECT_EQ(DataHolder::currentlevel, c.newC);
    // The default of -1 tells an absent key apart from a stored 0.
    EXPECT_EQ(engine.prefs().getInt("unlockedLevels", -1), c.newU);
    for (int k = 0; k < c.n; ++k) {
      const bool before = std::find(c.video.begin(), c.video.end(), k) != c.video.end();
      // The condition groups as (before or newly flagged) ? 1 : 0. In the rule 2 case levels 6 and
      // 7 must read 1 and the other eight 0, so a flag stored for a wrong level also fails.
      EXPECT_EQ(engine.prefs().getInt(game::videoUnlockKey(k), 0), before || k == c.newVideoFlag ? 1 : 0) << "level " << k;
    }
    EXPECT_EQ(engine.prefs().getString("RewadedVideoType", ""), "SkipLevelAd") << "the type is never cleared";
    // Both go before the next case, or this manager would stay subscribed and grant a reward for
    // the next ending as well.
    engine.destroyImmediate(m->objectRef());
    engine.destroyImmediate(gm->objectRef());
  }
}

TEST_F(Skip, TwoCompletedVideosSkipTwoLevelsAndASkippedOneNone) {
  play(10, 3, 3, {});
  addManager();
  ads->end(AdKind::Rewarded, hd::AdEnding::Skipped);
  engine.runFrame(kFrame);
  EXPECT_EQ(DataHolder::currentlevel, 3);
  ads->end(AdKind::Rewarded, hd::AdEnding::Completed);
  engine.runFrame(kFrame);
  ads->end(AdKind::Rewarded, hd::AdEnding::Completed);
  engine.runFrame(kFrame);
  // The skipped video leaves 3, then the two completed ones go 3 to 4 and 4 to 5. The unlock count
  // rises along with the level, so rule 1 applies both times.
  EXPECT_EQ(DataHolder::currentlevel, 5);
  EXPECT_EQ(engine.prefs().getInt("unlockedLevels", 0), 5);
  EXPECT_THAT(lines(), ::testing::Contains("Rewarded ad was skipped. The user should NOT be rewarded."));
  const std::vector<std::string> all = lines();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Rewarded ad has completed. The user should be rewarded now."), 2);
}

TEST_F(Skip, UnlockLevelWithTheGameplaySceneLoadedAndSkipWithoutAManagerGrantNothing) {
  play(10, 3, 3, {});
  engine.prefs().setString("RewadedVideoType", "UnlockLevel");
  hd::Ref<AdsManager> m = addManager();
  // Called directly, without an ending, so the outcome can be checked with no frame in between.
  m->RewardedGranted();
  EXPECT_EQ(DataHolder::currentlevel, 3);
  EXPECT_EQ(engine.prefs().getInt("unlockedLevels", 0), 3);

  engine.prefs().setString("RewadedVideoType", "SkipLevelAd");
  // SkipLevelAd is the type that advanced the level in the tests above; with no GameManager left,
  // the level and the unlock count must both stay at 3.
  engine.destroyImmediate(gm->objectRef());
  m->RewardedGranted();
  EXPECT_EQ(DataHolder::currentlevel, 3);
  EXPECT_EQ(engine.prefs().getInt("unlockedLevels", 0), 3);
}

TEST_F(Ads, AnalyticsWithoutAHandlerThrowsForTheCallersGuard) {
  hd::Ref<AdsManager> m = addManager();
  // The fixture adds no analytics handler, so the call finds nothing to forward to; the exception
  // must leave the method rather than be swallowed there.
  EXPECT_THROW(m->LevelStartAnalytics(0), hd::MissingReference);
}

}  // namespace
