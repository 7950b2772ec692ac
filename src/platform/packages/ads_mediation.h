// The ads mediation package as the game sees it: a runtime that is started once, banners per network
// and placement, interstitials and rewarded videos per network and placement (ready, show, load), and
// four notifications delivered on the main thread through the engine's queue (step 4). Two forms:
// NullAdsMediation (nothing ever fills) and SimulatedAdsMediation (networks from content/config).
// Game code finds the engine's one with engine.findSystem<AdsMediation>().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/packages/ad_types.h"

namespace hd {

class Engine;

/// What a subscriber is told; an empty function is not called.
struct AdsListener {
  std::function<void()> runtimeStarted;
  /// A shown interstitial closed.
  std::function<void(AdNetwork, const std::string& placement)> interstitialCompleted;
  /// A rewarded video was watched to the end (raised once per video).
  std::function<void(AdNetwork, const std::string& placement)> rewardedCompleted;
  /// A rewarded video was left early: no reward is due.
  std::function<void(AdNetwork, const std::string& placement)> rewardedSkipped;
};

class AdsMediation : public EngineSystem {
 public:
  using ListenerId = uint64_t;

  explicit AdsMediation(Engine& engine) : engine_(engine) {}

  /// True once initialize() has run.
  virtual bool isInitialized() const = 0;
  /// Starts the runtime; the runtime-started notification follows at the next step 4.
  virtual void initialize() = 0;

  /// A banner on the default banner network (at the default placement), shown until hidden or destroyed.
  virtual void showBanner(AdBannerPosition position, AdBannerSize size) = 0;
  /// A banner on `network` at the default placement.
  virtual void showBanner(AdNetwork network, AdBannerPosition position, AdBannerSize size) = 0;
  /// Hides the default banner network's banner; it can be shown again.
  virtual void hideBanner() = 0;
  virtual void hideBanner(AdNetwork network, std::string_view placement) = 0;
  /// Releases the default banner network's banner.
  virtual void destroyBanner() = 0;
  virtual void destroyBanner(AdNetwork network, std::string_view placement) = 0;

  /// True only when a show would display an ad at once.
  virtual bool isReady(AdKind kind, AdNetwork network, std::string_view placement) = 0;
  /// Displays a ready ad; one that is not ready shows nothing.
  virtual void show(AdKind kind, AdNetwork network, std::string_view placement) = 0;
  /// Returns at once; readiness turns true later, if the network fills.
  virtual void load(AdKind kind, AdNetwork network, std::string_view placement) = 0;

  /// Adds a subscriber owned by `owner`: its functions run as notifications of `owner` and never after
  /// it is destroyed or unsubscribed.
  ListenerId subscribe(const Component& owner, AdsListener listener);
  void unsubscribe(ListenerId id);

  // EngineSystem
  void componentDestroyed(Component& component) override;

 protected:
  Engine& engine() const { return engine_; }
  void notifyRuntimeStarted();
  /// Tells every subscriber that the ad of `kind` shown on `network` at `placement` ended so.
  void notifyEnded(AdKind kind, AdEnding ending, AdNetwork network, const std::string& placement);

 private:
  struct Subscriber {
    ListenerId id;
    Ref<Component> owner;
    AdsListener listener;
  };
  /// Runs `call(listener)` for every subscriber at the next step 4.
  void notifyAll(std::function<void(const AdsListener&)> call);
  const Subscriber* find(ListenerId id) const;

  Engine& engine_;
  std::vector<Subscriber> subscribers_;
  ListenerId nextId_ = 1;
};

/// The package with no network behind it: the runtime starts, nothing is ever ready, loads and
/// banners do nothing.
class NullAdsMediation : public AdsMediation {
 public:
  using AdsMediation::AdsMediation;
  bool isInitialized() const override { return initialized_; }
  void initialize() override;
  void showBanner(AdBannerPosition, AdBannerSize) override {}
  void showBanner(AdNetwork, AdBannerPosition, AdBannerSize) override {}
  void hideBanner() override {}
  void hideBanner(AdNetwork, std::string_view) override {}
  void destroyBanner() override {}
  void destroyBanner(AdNetwork, std::string_view) override {}
  bool isReady(AdKind, AdNetwork, std::string_view) override { return false; }
  void show(AdKind, AdNetwork, std::string_view) override {}
  void load(AdKind, AdNetwork, std::string_view) override {}

 private:
  bool initialized_ = false;
};

}  // namespace hd
