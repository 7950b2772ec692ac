/*
 * Turns the state of the engine's ad systems into a frame of draws and click targets in pixels,
 * and turns a click on such a frame back into a call on those systems. Layout only reads the
 * engine: banners are laid out first, then a full-screen ad, if one is shown, over them. Clicks
 * are resolved against the frame passed in, not a new layout, and the targets are searched from
 * the last added to the first, so later ones win.
 */
#include "render/ui/ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/simulated_ads_mediation.h"

namespace hd {
namespace {

// Sizes in reference units (the UI's 720-high screen).
constexpr float kBannerWidth = 320, kBannerHeight = 50;
constexpr float kRectangleWidth = 300, kRectangleHeight = 250;
constexpr float kButtonWidth = 180, kButtonHeight = 56;

const Color kBannerColor{0.98f, 0.86f, 0.35f, 1.0f};
const Color kNativeColor{0.55f, 0.85f, 0.95f, 1.0f};
const Color kInk{0.08f, 0.08f, 0.1f, 1.0f};
const Color kAdBackground{0.07f, 0.09f, 0.16f, 0.97f};
const Color kWhite{1, 1, 1, 1};
const Color kGrey{0.7f, 0.72f, 0.78f, 1};
const Color kButton{0.95f, 0.95f, 0.95f, 1};
const Color kAccent{0.98f, 0.76f, 0.2f, 1};

// Appends to a frame it does not own, so screen and frame must outlive it. Rectangles reach box,
// text, bar and button already in pixels, as px makes them; only the font size still comes in
// reference units, so scaling a rectangle again would apply the scale twice.
struct Painter {
  const UiScreen& screen;
  AdOverlayFrame& frame;

  // A rectangle given in reference units from the bottom left.
  PixelRect px(float x, float y, float w, float h) const {
    // At a scale of 1.5 a 320 x 50 banner becomes 480 x 75 pixels.
    return {x * screen.scale, y * screen.scale, w * screen.scale, h * screen.scale};
  }
  void box(const PixelRect& r, const Color& c) {
    UiDraw d;
    d.kind = UiDrawKind::Image;
    d.rect = r;
    d.color = c;
    frame.draws.push_back(d);
  }
  void text(const PixelRect& r, std::string t, float size, const Color& c) {
    UiDraw d;
    d.kind = UiDrawKind::Text;
    d.rect = r;
    d.color = c;
    d.text = std::move(t);
    d.fontSize = size * screen.scale;
    frame.draws.push_back(d);
  }
  void bar(const PixelRect& r, float fill, const Color& c) {
    UiDraw d;
    d.kind = UiDrawKind::Slider;
    d.rect = r;
    d.color = c;
    d.fill = fill;
    frame.draws.push_back(d);
  }
  // The target takes the same rectangle as the box, so the area that reacts is exactly the area
  // drawn.
  void button(const PixelRect& r, std::string label, AdOverlayAction action) {
    box(r, kButton);
    text(r, std::move(label), 26, kInk);
    frame.targets.push_back({r, action, 0});
  }
};

// Where a banner of w x h units sits on the screen for a position.
PixelRect placed(const Painter& p, NativeBannerPosition position, float w, float h) {
  const float W = p.screen.reference.width, H = p.screen.reference.height;
  // Starts centred, so each case overrides only the axes it moves. With a 1280 x 720 reference, a
  // 320 x 50 banner at Top keeps x = 480 and gets y = 670, since y grows upwards.
  float x = (W - w) / 2, y = (H - h) / 2;
  switch (position) {
    case NativeBannerPosition::Top: y = H - h; break;
    case NativeBannerPosition::Bottom: y = 0; break;
    case NativeBannerPosition::TopLeft: x = 0, y = H - h; break;
    case NativeBannerPosition::TopRight: x = W - w, y = H - h; break;
    case NativeBannerPosition::BottomLeft: x = 0, y = 0; break;
    case NativeBannerPosition::BottomRight: x = W - w, y = 0; break;
    case NativeBannerPosition::Center: break;
  }
  return p.px(x, y, w, h);
}

// Takes pixels and splits them by fractions, so both lines fit whatever the height: the note fills
// 5% to 45% from the bottom, the title 45% to 95%.
void drawBanner(Painter& p, const PixelRect& r, const Color& color, const std::string& line) {
  p.box(r, color);
  p.text({r.x, r.y + r.height * 0.45f, r.width, r.height * 0.5f}, line, 17, kInk);
  p.text({r.x, r.y + r.height * 0.05f, r.width, r.height * 0.4f}, "stand-in: nothing is fetched", 13, kInk);
}

// Native banners come second, so where one overlaps an ad banner the native one gets the click. A
// system the engine lacks adds nothing.
void layOutBanners(Painter& p, const Engine& engine) {
  if (const auto* ads = engine.findSystem<SimulatedAdsMediation>())
    for (const SimulatedAdsMediation::Banner& b : ads->banners()) {
      if (!b.visible) continue;
      const float w = b.size == AdBannerSize::Smart ? p.screen.reference.width : kBannerWidth;
      const PixelRect r = placed(p, b.position == AdBannerPosition::Top ? NativeBannerPosition::Top : NativeBannerPosition::Bottom,
                                 w, kBannerHeight);
      drawBanner(p, r, kBannerColor, fmt::format("Ad banner: {}", adNetworkName(b.network)));
      // A target without an action still takes the click, because clickAdOverlay returns true for
      // whatever target it hits.
      p.frame.targets.push_back({r, AdOverlayAction::None, 0});
    }
  if (const auto* natives = engine.findSystem<NativeBannerSdk>())
    for (const NativeBannerSdk::View& v : natives->views()) {
      if (!v.loaded || v.hidden) continue;
      float w = kBannerWidth, h = kBannerHeight;
      if (v.size == NativeBannerSize::Smart) w = p.screen.reference.width;
      if (v.size == NativeBannerSize::MediumRectangle) w = kRectangleWidth, h = kRectangleHeight;
      const PixelRect r = placed(p, v.position, w, h);
      drawBanner(p, r, kNativeColor, "Native banner");
      // The view's id travels with the target, so the press reaches this banner and not another.
      p.frame.targets.push_back({r, AdOverlayAction::PressNativeBanner, v.id});
    }
}

// Needs an ad to be showing: shownAd() is dereferenced unchecked, and layOutAdOverlay tests it
// before calling.
void layOutShownAd(Painter& p, const SimulatedAdsMediation& ads) {
  const SimulatedAdsMediation::ShownAd& ad = *ads.shownAd();
  const float W = p.screen.reference.width, H = p.screen.reference.height;
  const double shown = ads.shownSeconds();
  // Makes clickAdOverlay take clicks that miss the button too, so none pass through the ad.
  p.frame.covering = true;
  p.box(p.px(0, 0, W, H), kAdBackground);
  const bool rewarded = ad.kind == AdKind::Rewarded;
  p.text(p.px(0, H * 0.68f, W, 70), rewarded ? "Rewarded video" : "Interstitial ad", 54, kWhite);
  p.text(p.px(0, H * 0.60f, W, 40), fmt::format("{} at {}", adNetworkName(ad.network), ad.placement), 26, kGrey);
  p.text(p.px(0, H * 0.53f, W, 36), "A stand-in for the ad network's ad: nothing is fetched or sent", 22, kGrey);
  const PixelRect control = p.px((W - kButtonWidth) / 2, H * 0.2f, kButtonWidth, kButtonHeight);
  if (!rewarded) {
    // Until the wait is over the control is plain text with no target. Rounding up keeps the count
    // from reading 0 early: with 1.8 s left it says 2.
    const double left = ads.settings().interstitialCloseSeconds - shown;
    if (left > 0)
      p.text(control, fmt::format("Close in {}", static_cast<int>(std::ceil(left))), 26, kWhite);
    else
      p.button(control, "Close", AdOverlayAction::Close);
    return;
  }
  const double length = ads.settings().rewardedVideoSeconds;
  const double left = length - shown;
  // A length of zero counts as finished and avoids the division; the clamp holds the bar full once
  // the time runs past the end. 12 s of 30 gives 0.4.
  const float fill = length > 0 ? static_cast<float>(std::clamp(shown / length, 0.0, 1.0)) : 1.0f;
  p.bar(p.px(W * 0.2f, H * 0.4f, W * 0.6f, 18), fill, kAccent);
  // Both buttons sit in the same place but report different endings: Skipped before the full
  // length, Completed from then on.
  if (left > 0) {
    p.text(p.px(0, H * 0.3f, W, 40), fmt::format("Reward in {} s", static_cast<int>(std::ceil(left))), 30, kWhite);
    p.button(control, "Skip", AdOverlayAction::Skip);
  } else {
    p.text(p.px(0, H * 0.3f, W, 40), "Watched to the end: the reward is yours", 30, kAccent);
    p.button(control, "Close", AdOverlayAction::FinishWatched);
  }
}

// The right and top edges are excluded, so two rectangles that share an edge never both contain a
// point on it.
bool contains(const PixelRect& r, float x, float y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

}  // namespace

AdOverlayFrame layOutAdOverlay(const Engine& engine, const UiScreen& screen) {
  AdOverlayFrame frame;
  Painter p{screen, frame};
  layOutBanners(p, engine);
  const auto* ads = engine.findSystem<SimulatedAdsMediation>();
  if (ads && ads->shownAd()) {
    frame.targets.clear();  // the banners are under the ad
    layOutShownAd(p, *ads);
  }
  return frame;
}

// The result points into frame.targets, so it is valid only while that frame lives unchanged; null
// means no target was hit.
const AdOverlayTarget* adOverlayTargetAt(const AdOverlayFrame& frame, float x, float y) {
  for (auto it = frame.targets.rbegin(); it != frame.targets.rend(); ++it)
    if (contains(it->rect, x, y)) return &*it;
  return nullptr;
}

// Returns whether the overlay took the click, not whether anything came of it: a target whose
// system is absent still gives true.
bool clickAdOverlay(Engine& engine, const AdOverlayFrame& frame, float x, float y) {
  if (const AdOverlayTarget* it = adOverlayTargetAt(frame, x, y)) {
    auto* ads = engine.findSystem<SimulatedAdsMediation>();
    switch (it->action) {
      case AdOverlayAction::Close: if (ads) ads->endShownAd(AdEnding::Closed); break;
      case AdOverlayAction::Skip: if (ads) ads->endShownAd(AdEnding::Skipped); break;
      case AdOverlayAction::FinishWatched: if (ads) ads->endShownAd(AdEnding::Completed); break;
      case AdOverlayAction::PressNativeBanner:
        if (auto* natives = engine.findSystem<SimulatedNativeBanners>()) natives->press(it->view);
        break;
      case AdOverlayAction::None: break;
    }
    return true;
  }
  return frame.covering;
}

}  // namespace hd
