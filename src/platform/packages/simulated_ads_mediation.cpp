/*
 * Stands in for the ad networks with a table of slots keyed by kind, network and placement. load
 * gives a slot a due time and queues it, advance settles due loads with a seeded draw, and show
 * spends a ready slot and suspends the engine until endShownAd. A fill forced by setFill overrides
 * the slots of its network. Banners live in a separate list and touch neither slots nor
 * suspension.
 */
#include "platform/packages/simulated_ads_mediation.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace hd {

SimulatedAdsMediation::SimulatedAdsMediation(Engine& engine, AdsSettings settings)
    : AdsMediation(engine), settings_(settings), draw_(settings.seed) {}

void SimulatedAdsMediation::initialize() {
  initialized_ = true;
  notifyRuntimeStarted();
}

SimulatedAdsMediation::Slot& SimulatedAdsMediation::slot(AdKind kind, AdNetwork network, std::string_view placement) {
  auto [it, added] = slots_.try_emplace(SlotKey{kind, network, std::string(placement)});
  // The starting readiness applies only when a slot is first asked about; after that, loads and
  // shows decide.
  if (added) it->second.ready = settings_.network(network).readyAtStart;
  return it->second;
}

bool SimulatedAdsMediation::isReady(AdKind kind, AdNetwork network, std::string_view placement) {
  // The condition tests whether a fill is forced, not its value: a forced false also enters and
  // returns false.
  if (const std::optional<bool>& fill = fill_[static_cast<size_t>(network)]) return *fill;
  return slot(kind, network, placement).ready;
}

void SimulatedAdsMediation::show(AdKind kind, AdNetwork network, std::string_view placement) {
  if (!isReady(kind, network, placement)) return;
  // This comes before the slot is spent, so a refused ad stays ready for a later show.
  if (shown_) {
    engine().log().warning("ads: {} {} not shown: an ad is already on screen", adNetworkName(network), adKindName(kind));
    return;
  }
  slot(kind, network, placement).ready = false;
  shown_ = ShownAd{kind, network, std::string(placement), engine().time().unscaledTimeNs};
  setSuspended(true);
}

void SimulatedAdsMediation::load(AdKind kind, AdNetwork network, std::string_view placement) {
  if (fill_[static_cast<size_t>(network)]) return;  // forced: ready or never, whatever is loaded
  Slot& s = slot(kind, network, placement);
  // Asking again during a load neither restarts its clock nor queues it twice.
  if (s.ready || s.loading) return;
  s.loading = true;
  s.loadDoneNs = engine().time().unscaledTimeNs + secondsToNs(settings_.network(network).loadSeconds);
  loading_.push_back(SlotKey{kind, network, std::string(placement)});
}

void SimulatedAdsMediation::advance() {
  const int64_t now = engine().time().unscaledTimeNs;
  std::vector<SlotKey> still;
  for (const SlotKey& key : loading_) {
    Slot& s = slots_[key];
    // setFill can cancel a load while its key is still queued; the key is dropped here without
    // using up a draw.
    if (!s.loading) continue;
    if (s.loadDoneNs > now) {
      still.push_back(key);
      continue;
    }
    s.loading = false;
    // Draws lie in [0, 1), so with this strict comparison a rate of 1 always fills and 0 never
    // does. A load that does not fill leaves the slot idle until load is called again.
    s.ready = draw_.next() < settings_.network(std::get<1>(key)).fillRate;
  }
  loading_ = std::move(still);
}

void SimulatedAdsMediation::setFill(AdNetwork network, std::optional<bool> fill) {
  fill_[static_cast<size_t>(network)] = fill;
  if (!fill) return;
  for (auto& [key, s] : slots_)
    if (std::get<1>(key) == network) {
      // Either forced value empties the existing slots, so after a return to the settings they
      // need a new load; readyAtStart is not applied to them again.
      s.ready = false;
      s.loading = false;
    }
}

double SimulatedAdsMediation::shownSeconds() const {
  return shown_ ? nsToSeconds(engine().time().unscaledTimeNs - shown_->shownAtNs) : 0.0;
}

bool SimulatedAdsMediation::endShownAd(AdEnding ending) {
  if (!shown_) return false;
  // Moved out before the reset, which would destroy the placement that notifyEnded still needs.
  ShownAd ended = std::move(*shown_);
  shown_.reset();
  setSuspended(false);
  notifyEnded(ended.kind, ending, ended.network, ended.placement);
  return true;
}

void SimulatedAdsMediation::setSuspended(bool suspended) {
  engine().setSuspended(suspended);
  if (auto* audio = engine().findSystem<AudioSystem>()) audio->setHeld(suspended);
}

SimulatedAdsMediation::Banner* SimulatedAdsMediation::findBanner(AdNetwork network, std::string_view placement) {
  for (Banner& b : banners_)
    if (b.network == network && b.placement == placement) return &b;
  return nullptr;
}

void SimulatedAdsMediation::showBanner(AdBannerPosition position, AdBannerSize size) {
  showBanner(settings_.defaultBannerNetwork, position, size);
}

void SimulatedAdsMediation::showBanner(AdNetwork network, AdBannerPosition position, AdBannerSize size) {
  // Showing an existing banner again updates it where it stands, keeping the list order, and makes
  // a hidden one visible.
  if (Banner* b = findBanner(network, kDefaultPlacement)) {
    *b = Banner{network, std::string(kDefaultPlacement), position, size, true};
    return;
  }
  banners_.push_back(Banner{network, std::string(kDefaultPlacement), position, size, true});
}

void SimulatedAdsMediation::hideBanner() { hideBanner(settings_.defaultBannerNetwork, kDefaultPlacement); }

void SimulatedAdsMediation::hideBanner(AdNetwork network, std::string_view placement) {
  // Hiding keeps the entry in the list, whereas destroyBanner removes it.
  if (Banner* b = findBanner(network, placement)) b->visible = false;
}

void SimulatedAdsMediation::destroyBanner() { destroyBanner(settings_.defaultBannerNetwork, kDefaultPlacement); }

void SimulatedAdsMediation::destroyBanner(AdNetwork network, std::string_view placement) {
  std::erase_if(banners_, [&](const Banner& b) { return b.network == network && b.placement == placement; });
}

}  // namespace hd
