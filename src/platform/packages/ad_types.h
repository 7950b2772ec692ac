// The words of the ads mediation package: its four networks, the two kinds of full-screen ad, banner
// positions and sizes, the package's default placement, and how a shown ad ends.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace hd {

/// The mediated networks, in the order the game prefers them.
enum class AdNetwork { EngineAds, AudienceNetwork, AdMob, AppLovin };
inline constexpr std::array<AdNetwork, 4> kAdNetworks{AdNetwork::EngineAds, AdNetwork::AudienceNetwork,
                                                      AdNetwork::AdMob, AdNetwork::AppLovin};

enum class AdKind { Interstitial, Rewarded };

enum class AdBannerPosition { Top, Bottom };
/// Standard: 320 x 50 units; Smart: the screen's full width, 50 units high.
enum class AdBannerSize { Standard, Smart };

/// How the viewer left a shown ad. A rewarded video counts as watched only when Completed.
enum class AdEnding { Completed, Skipped, Closed };

/// The mediation's default placement, the slot every network has.
inline constexpr std::string_view kDefaultPlacement = "DefaultPlacement";

/// "EngineAds", "AudienceNetwork", "AdMob", "AppLovin": the names config files and scripts use.
std::string_view adNetworkName(AdNetwork network);
std::optional<AdNetwork> adNetworkNamed(std::string_view name);
std::string_view adKindName(AdKind kind);

}  // namespace hd
