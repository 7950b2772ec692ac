// The settings of the services' stand-ins (content/config/services.json): the simulated ad networks,
// the native banner's fill, the dependency check's result. Nothing here reaches a network: the values
// only shape what the stand-ins report. Content without the file runs the stand-ins' null forms; a bad
// file is an error naming the file and key.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/packages/ad_types.h"
#include "platform/packages/dependency_status.h"

namespace hd {

/// One simulated network: whether its slots are filled when first asked about, how long a load takes
/// (seconds of unscaled time) and the share of loads that fill.
struct AdNetworkSettings {
  bool readyAtStart = false;
  double loadSeconds = 2.0;
  double fillRate = 1.0;
};

struct AdsSettings {
  /// Seeds the fill draws, so runs repeat exactly.
  uint64_t seed = 1;
  AdNetwork defaultBannerNetwork = AdNetwork::EngineAds;
  /// In a window: an interstitial's close control appears after this many seconds.
  double interstitialCloseSeconds = 3.0;
  /// In a window: a rewarded video plays this long before it counts as watched.
  double rewardedVideoSeconds = 10.0;
  std::array<AdNetworkSettings, 4> networks{};  // in kAdNetworks order

  const AdNetworkSettings& network(AdNetwork n) const { return networks[static_cast<size_t>(n)]; }
};

struct NativeBannerSettings {
  double loadSeconds = 1.0;
  double fillRate = 1.0;
  uint64_t seed = 1;
};

struct ServicesSettings {
  AdsSettings ads;
  NativeBannerSettings nativeBanner;
  /// What every dependency check reports (a script's `services status` changes it).
  DependencyStatus dependencyStatus = DependencyStatus::Available;
};

inline constexpr std::string_view kServicesConfigFile = "services.json";

/// Reads `text` (from `fileName`) into `out`; false with `error` "<file>: <key>: <what>" otherwise,
/// `out` unchanged. Every key is optional; unknown keys are errors.
bool parseServicesSettings(std::string_view text, std::string_view fileName, ServicesSettings& out, std::string& error);
/// The file's settings; false with `error` when it cannot be read or is bad.
bool loadServicesSettings(const std::filesystem::path& file, ServicesSettings& out, std::string& error);

}  // namespace hd
