// The ads mediation stand-in: four simulated networks whose readiness, load latency and fill rate come
// from content/config/services.json, with a seeded draw per load so runs repeat exactly. A shown
// interstitial or rewarded video is "on screen" until ended (by the window's overlay controls or a
// script's `ads finish`); meanwhile the engine is suspended: game time, input and audio stand still.
// Banners are kept per network and placement for a window to draw.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/packages/ads_mediation.h"
#include "platform/packages/seeded_draw.h"
#include "platform/packages/services_config.h"

namespace hd {

class SimulatedAdsMediation : public AdsMediation {
 public:
  struct ShownAd {
    AdKind kind;
    AdNetwork network;
    std::string placement;
    int64_t shownAtNs;  // unscaled time of the show
  };
  struct Banner {
    AdNetwork network;
    std::string placement;
    AdBannerPosition position;
    AdBannerSize size;
    bool visible;
  };

  SimulatedAdsMediation(Engine& engine, AdsSettings settings);

  bool isInitialized() const override { return initialized_; }
  void initialize() override;
  void showBanner(AdBannerPosition position, AdBannerSize size) override;
  void showBanner(AdNetwork network, AdBannerPosition position, AdBannerSize size) override;
  void hideBanner() override;
  void hideBanner(AdNetwork network, std::string_view placement) override;
  void destroyBanner() override;
  void destroyBanner(AdNetwork network, std::string_view placement) override;
  bool isReady(AdKind kind, AdNetwork network, std::string_view placement) override;
  void show(AdKind kind, AdNetwork network, std::string_view placement) override;
  void load(AdKind kind, AdNetwork network, std::string_view placement) override;

  /// Forces a network's fill: true makes every slot of it ready now and after each show, false never
  /// ready; nullopt goes back to its settings (slots keep their state).
  void setFill(AdNetwork network, std::optional<bool> fill);
  /// The ad on screen, if any.
  const std::optional<ShownAd>& shownAd() const { return shown_; }
  /// Seconds of unscaled time the ad on screen has shown.
  double shownSeconds() const;
  /// Ends the ad on screen: an interstitial's closed notification, or a rewarded video's completed
  /// (Completed) or skipped (Skipped, Closed) one, at the next step 4. False when none is on screen.
  bool endShownAd(AdEnding ending);
  /// Banners shown and not destroyed, in the order first shown.
  const std::vector<Banner>& banners() const { return banners_; }
  const AdsSettings& settings() const { return settings_; }

  // EngineSystem: due loads finish at step 8, in the order they were asked for.
  void advance() override;

 private:
  using SlotKey = std::tuple<AdKind, AdNetwork, std::string>;
  struct Slot {
    bool ready = false;
    bool loading = false;
    int64_t loadDoneNs = 0;
  };
  Slot& slot(AdKind kind, AdNetwork network, std::string_view placement);
  Banner* findBanner(AdNetwork network, std::string_view placement);
  void setSuspended(bool suspended);

  AdsSettings settings_;
  SeededDraw draw_;
  bool initialized_ = false;
  std::map<SlotKey, Slot> slots_;
  std::vector<SlotKey> loading_;  // in the order the loads were asked for
  std::array<std::optional<bool>, 4> fill_{};
  std::vector<Banner> banners_;
  std::optional<ShownAd> shown_;
};

}  // namespace hd
