/*
 * Keeps the list of ad event subscribers and delivers notifications to them through the engine's
 * queue instead of calling them on the spot. Both notify methods wrap their event in a small call
 * that picks one handler and skips it if empty, and notifyAll posts that call. Subscribers leave
 * by id or when their owner is destroyed.
 */
#include "platform/packages/ads_mediation.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace hd {

AdsMediation::ListenerId AdsMediation::subscribe(const Component& owner, AdsListener listener) {
  // Ids count up and are not reused, so a stale one finds nothing.
  const ListenerId id = nextId_++;
  subscribers_.push_back({id, owner.ref(), std::move(listener)});
  return id;
}

void AdsMediation::unsubscribe(ListenerId id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

void AdsMediation::componentDestroyed(Component& component) {
  const Ref<Component> gone = component.ref();
  std::erase_if(subscribers_, [&](const Subscriber& s) { return s.owner == gone; });
}

const AdsMediation::Subscriber* AdsMediation::find(ListenerId id) const {
  for (const Subscriber& s : subscribers_)
    if (s.id == id) return &s;
  return nullptr;
}

// One delivery at the next step 4 to whoever is subscribed then, each as a notification of its owner.
void AdsMediation::notifyAll(std::function<void(const AdsListener&)> call) {
  engine_.post(nullptr, [this, call = std::move(call)] {
    // Ids are copied first because handlers may change subscribers_ and invalidate iterators; a
    // subscriber added during this delivery isn't in the copy and misses it.
    std::vector<ListenerId> ids;
    for (const Subscriber& s : subscribers_) ids.push_back(s.id);
    for (ListenerId id : ids) {
      const Subscriber* s = find(id);  // a handler may have left, or removed another
      Component* owner = s ? s->owner.get() : nullptr;
      if (!owner) continue;
      const AdsListener listener = s->listener;  // the call may subscribe or leave
      engine_.guarded(*owner, "notification", [&] { call(listener); });
    }
  });
}

void AdsMediation::notifyRuntimeStarted() {
  notifyAll([](const AdsListener& l) {
    if (l.runtimeStarted) l.runtimeStarted();
  });
}

void AdsMediation::notifyEnded(AdKind kind, AdEnding ending, AdNetwork network, const std::string& placement) {
  using Handler = std::function<void(AdNetwork, const std::string&)> AdsListener::*;
  // The ending matters only for rewarded videos: Skipped and Closed both lead to rewardedSkipped,
  // while an interstitial reports completion however it ended.
  Handler handler = kind == AdKind::Interstitial ? &AdsListener::interstitialCompleted
                    : ending == AdEnding::Completed ? &AdsListener::rewardedCompleted
                                                    : &AdsListener::rewardedSkipped;
  notifyAll([handler, network, placement](const AdsListener& l) {
    if (l.*handler) (l.*handler)(network, placement);
  });
}

void NullAdsMediation::initialize() {
  initialized_ = true;
  notifyRuntimeStarted();
}

}  // namespace hd
