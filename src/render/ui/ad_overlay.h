// What a window shows of the services' stand-ins, laid out without OpenGL: the mediation's banners
// and the loaded native banners at their positions and sizes, each marked as a stand-in, and a shown
// interstitial or rewarded video as a full-screen overlay over the game with its controls (an
// interstitial's close control after a short countdown; a rewarded video's countdown and bar, its skip
// control, and its close control once watched to the end). While an ad is shown the overlay takes
// every click; a banner takes the clicks in its own rectangle.
#pragma once

#include <vector>

#include "platform/packages/native_banner_sdk.h"
#include "render/ui/ui_layout.h"

namespace hd {

class Engine;

enum class AdOverlayAction { Close, Skip, FinishWatched, PressNativeBanner, None };

/// A place on the screen that takes clicks, and what a click there does.
struct AdOverlayTarget {
  PixelRect rect;
  AdOverlayAction action = AdOverlayAction::None;
  BannerViewId view = 0;  // PressNativeBanner
};

struct AdOverlayFrame {
  /// Drawn over the game's UI, in order.
  std::vector<UiDraw> draws;
  /// Topmost last.
  std::vector<AdOverlayTarget> targets;
  /// An ad is shown: every click goes to the overlay.
  bool covering = false;
};

/// The stand-ins' banners and shown ad of `engine` on `screen` (the game's UI screen).
AdOverlayFrame layOutAdOverlay(const Engine& engine, const UiScreen& screen);

/// The topmost place of `frame` that takes a click at (x, y), or null.
const AdOverlayTarget* adOverlayTargetAt(const AdOverlayFrame& frame, float x, float y);

/// Carries out a click at (x, y) (pixels, bottom-left origin): true when the overlay took it (the game
/// gets no click then).
bool clickAdOverlay(Engine& engine, const AdOverlayFrame& frame, float x, float y);

}  // namespace hd
