/*
 * Turns the ad enums into their words and network words back into enum values; the reverse lookup
 * compares exact, case-sensitive names produced by the forward one.
 */
#include "platform/packages/ad_types.h"

namespace hd {

std::string_view adNetworkName(AdNetwork network) {
  switch (network) {
    case AdNetwork::EngineAds: return "EngineAds";
    case AdNetwork::AudienceNetwork: return "AudienceNetwork";
    case AdNetwork::AdMob: return "AdMob";
    case AdNetwork::AppLovin: return "AppLovin";
  }
  // Reached only by a value that is no enumerator.
  return "?";
}

std::optional<AdNetwork> adNetworkNamed(std::string_view name) {
  for (AdNetwork n : kAdNetworks)
    if (adNetworkName(n) == name) return n;
  return std::nullopt;
}

std::string_view adKindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded video"; }

}  // namespace hd
