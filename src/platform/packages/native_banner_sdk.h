// The native-banner ad SDK: independent banner views made for an ad-unit identifier, a size and a
// position; each has five notifications (loaded, failed to load with a message, opened, closed,
// leaving the application) delivered to its listener's owner on the main thread (step 4). A load
// returns at once and a view that loads is displayed at its position without a show call; hide and
// destroy act on one view. SimulatedNativeBanners loads after a delay with a seeded fill
// (content/config/services.json); NullNativeBanners never loads anything. Game code finds it with
// engine.findSystem<NativeBannerSdk>().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/ref.h"
#include "platform/packages/seeded_draw.h"
#include "platform/packages/services_config.h"

namespace hd {

class Component;
class Engine;

/// Standard: 320 x 50; Smart: the screen's full width, 50 high (90 on screens over 720 units tall);
/// MediumRectangle: 300 x 250.
enum class NativeBannerSize { Standard, Smart, MediumRectangle };
enum class NativeBannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

using BannerViewId = uint64_t;

struct NativeBannerListener {
  std::function<void()> loaded;
  std::function<void(const std::string& message)> failedToLoad;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void()> leavingApplication;
};

/// An ad request: the default one has no targeting and no options.
struct AdRequest {};

class NativeBannerSdk : public EngineSystem {
 public:
  struct View {
    BannerViewId id = 0;
    std::string adUnitId;
    NativeBannerSize size = NativeBannerSize::Standard;
    NativeBannerPosition position = NativeBannerPosition::Top;
    bool loading = false;
    bool loaded = false;
    bool hidden = false;
    int64_t loadDoneNs = 0;
    Ref<Component> owner;  // the listener's
    NativeBannerListener listener;
  };

  explicit NativeBannerSdk(Engine& engine) : engine_(engine) {}

  /// A new view; nothing is displayed yet.
  BannerViewId createView(const std::string& adUnitId, NativeBannerSize size, NativeBannerPosition position);
  /// Replaces the view's listener, owned by `owner`.
  void setListener(BannerViewId view, const Component& owner, NativeBannerListener listener);
  /// Loads `request` into the view (asynchronously).
  virtual void load(BannerViewId view, const AdRequest& request) = 0;
  void hide(BannerViewId view);
  void destroy(BannerViewId view);
  /// Views not destroyed, oldest first; a window draws the loaded ones that are not hidden.
  const std::vector<View>& views() const { return views_; }

  // EngineSystem
  void componentDestroyed(Component& component) override;

 protected:
  Engine& engine() const { return engine_; }
  View* find(BannerViewId id);
  /// Posts `call(listener)` to the view's listener, checked again when it is delivered.
  void notify(const View& view, std::function<void(const NativeBannerListener&)> call);

 private:
  Engine& engine_;
  std::vector<View> views_;
  BannerViewId nextId_ = 1;
};

class NullNativeBanners : public NativeBannerSdk {
 public:
  using NativeBannerSdk::NativeBannerSdk;
  void load(BannerViewId, const AdRequest&) override {}
};

class SimulatedNativeBanners : public NativeBannerSdk {
 public:
  SimulatedNativeBanners(Engine& engine, NativeBannerSettings settings);
  /// A view with an empty ad-unit identifier fails at once ("Invalid ad unit id"); others load after
  /// loadSeconds of unscaled time and fill with the share fillRate, else fail with "No fill".
  void load(BannerViewId view, const AdRequest& request) override;
  /// The player pressed a loaded view: opened, leaving the application, closed.
  void press(BannerViewId view);

  // EngineSystem: due loads finish at step 8.
  void advance() override;

 private:

  NativeBannerSettings settings_;
  SeededDraw draw_;
};

}  // namespace hd
