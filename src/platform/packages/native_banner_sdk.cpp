/*
 * Keeps the list of banner views and carries their events to listeners. Events are posted through
 * the engine rather than called in place, and each one looks its view up again by id on delivery.
 * The simulated SDK turns a load into a due time, which advance() later settles with a seeded
 * draw.
 */
#include "platform/packages/native_banner_sdk.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace hd {

BannerViewId NativeBannerSdk::createView(const std::string& adUnitId, NativeBannerSize size, NativeBannerPosition position) {
  View view;
  // Ids only count up and are not reused, so an event still queued for a destroyed view cannot
  // reach a newer one.
  view.id = nextId_;
  view.adUnitId = adUnitId;
  view.size = size;
  view.position = position;
  views_.push_back(std::move(view));
  return nextId_++;
}

NativeBannerSdk::View* NativeBannerSdk::find(BannerViewId id) {
  for (View& v : views_)
    if (v.id == id) return &v;
  return nullptr;
}

void NativeBannerSdk::setListener(BannerViewId view, const Component& owner, NativeBannerListener listener) {
  if (View* v = find(view)) {
    v->owner = owner.ref();
    v->listener = std::move(listener);
  }
}

void NativeBannerSdk::hide(BannerViewId view) {
  if (View* v = find(view)) v->hidden = true;
}

void NativeBannerSdk::destroy(BannerViewId view) {
  std::erase_if(views_, [view](const View& v) { return v.id == view; });
}

// Drops the listener along with its owner, since its functions may refer to the component; the
// view itself stays and can be given another listener.
void NativeBannerSdk::componentDestroyed(Component& component) {
  const Ref<Component> gone = component.ref();
  for (View& v : views_)
    if (v.owner == gone) {
      v.owner = {};
      v.listener = {};
    }
}

void NativeBannerSdk::notify(const View& view, std::function<void(const NativeBannerListener&)> call) {
  Component* owner = view.owner.get();
  if (!owner) return;
  engine_.post(owner, [this, id = view.id, owner = view.owner, call = std::move(call)] {
    View* v = find(id);
    // The event is dropped if the view was destroyed or its listener passed to another owner
    // meanwhile. A new listener of the same owner does receive it.
    if (!v || !(v->owner == owner)) return;
    const NativeBannerListener listener = v->listener;  // the call may make or destroy views
    call(listener);
  });
}

SimulatedNativeBanners::SimulatedNativeBanners(Engine& engine, NativeBannerSettings settings)
    : NativeBannerSdk(engine), settings_(settings), draw_(settings.seed) {}

void SimulatedNativeBanners::load(BannerViewId id, const AdRequest&) {
  View* v = find(id);
  if (!v) return;
  if (v->adUnitId.empty()) {
    notify(*v, [](const NativeBannerListener& l) {
      if (l.failedToLoad) l.failedToLoad("Invalid ad unit id");
    });
    return;
  }
  // Loading again while a load is pending only moves the due time, so the two requests end in one
  // result.
  v->loading = true;
  v->loadDoneNs = engine().time().unscaledTimeNs + secondsToNs(settings_.loadSeconds);
}

void SimulatedNativeBanners::advance() {
  const int64_t now = engine().time().unscaledTimeNs;
  for (const View& view : views()) {
    // views() is read-only, so the view is fetched again by id to be changed.
    View& v = *find(view.id);
    if (!v.loading || v.loadDoneNs > now) continue;
    v.loading = false;
    v.loaded = draw_.next() < settings_.fillRate;
    if (v.loaded)
      notify(v, [](const NativeBannerListener& l) {
        if (l.loaded) l.loaded();
      });
    else
      notify(v, [](const NativeBannerListener& l) {
        if (l.failedToLoad) l.failedToLoad("No fill");
      });
  }
}

void SimulatedNativeBanners::press(BannerViewId id) {
  View* v = find(id);
  if (!v || !v->loaded || v->hidden) return;
  // Posted one by one in this order, and each checks its view again: a listener that destroys the
  // view in opened gets neither of the other two.
  for (auto member : {&NativeBannerListener::opened, &NativeBannerListener::leavingApplication, &NativeBannerListener::closed})
    notify(*v, [member](const NativeBannerListener& l) {
      if (l.*member) (l.*member)();
    });
}

}  // namespace hd
