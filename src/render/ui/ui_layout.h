// The engine's UI as a frame draws it, without OpenGL: every image, text and slider of the active
// objects laid out by their Rects on a reference screen 720 units high and scaled to the window by its
// height, in drawing order (depth first, parents under their children), with canvas groups' alpha
// multiplied in and each draw's button (refused ones marked dimmed); the world sprites under them and
// the HUD's markers in their canvas; and the buttons and sliders the pointer can reach, with the hit
// tests that pick one.
#pragma once

#include <string>
#include <vector>

#include "render/ui/debug_view.h"
#include "platform/core/color.h"
#include "render/input/input_kind.h"
#include "platform/core/ref.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_pointer_refusal.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "render/ui/hud_marker_layout.h"

namespace hd {

class Engine;

/// The height of the screen the UI is laid out on; its width follows the window's shape (1280 on a
/// 16:9 window, 960 on a 4:3 one). Rects and font sizes in content are in these units.
constexpr float kUiReferenceHeight = kUiReferenceScreen.height;

/// How a window of `width` × `height` pixels shows the reference screen: `reference` is the screen
/// the Rects are laid out on, and each of its units is `scale` pixels (height / 720).
struct UiScreen {
  PixelRect reference;
  float scale = 1.0f;
};
UiScreen uiScreenFor(float width, float height);

/// `HudMarkers`: the frame's `hud.markers` are drawn here, at the draw's colour alpha (first of all
/// when the HUD navigation names no marker canvas; absent when there are no markers).
enum class UiDrawKind { Image, Text, Slider, HudMarkers };

/// One thing to draw. Rectangles are in window pixels, origin at the bottom left, y up.
struct UiDraw {
  UiDrawKind kind = UiDrawKind::Image;
  PixelRect rect;
  /// With the canvas groups' alpha multiplied into `a`.
  Color color;
  /// Text only: UTF-8 (unpaired surrogates already U+FFFD) and the glyph height in pixels.
  std::string text;
  float fontSize = 0.0f;
  /// Slider only: how far the value is along its range, 0-1.
  float fill = 0.0f;
  /// Image only: the sprite drawn (Image::drawnSprite); empty for a plain rectangle.
  std::string sprite;
  /// Text only.
  TextAlignment alignment = TextAlignment::MiddleCenter;
  /// On a button that refuses clicks (clickRefusal), or inside one: drawn dimmed.
  bool dimmed = false;
  /// The index in UiFrame::buttons of the button this is drawn on or inside (its image, its label);
  /// -1 when none. A hovered or pressed button's draws change their look together.
  int button = -1;
};

/// A button's rectangle on the screen, the same one its Image is drawn in.
struct UiButtonTarget {
  PixelRect rect;
  Ref<Button> button;
  /// Place in drawing order among all targets: higher is on top.
  int order = 0;
};

/// A slider's rectangle on the screen, the same one it is drawn in.
struct UiSliderTarget {
  PixelRect rect;
  Ref<Slider> slider;
  int order = 0;
};

struct UiFrame {
  std::vector<UiDraw> draws;
  /// In drawing order: a later button is on top of an earlier one.
  std::vector<UiButtonTarget> buttons;
  std::vector<UiSliderTarget> sliders;
  /// Its world sprites are drawn under every UI element; its markers where the HudMarkers draw is.
  HudOverlay hud;
  /// The screen it was laid out on.
  UiScreen screen;
  /// The debug view's lines (empty while it is off), drawn over the world sprites, under the UI.
  std::vector<ScreenLine> debugLines;
};

/// The UI of `engine`'s active objects on a window of `width` × `height` pixels. Components that are
/// disabled, or on objects without a Rect, are left out.
/// `keys` says how on-screen controls (ScreenControl) show: drawn as they are (the default, a touch
/// screen), or left out with whatever is on and under them, a control with a `prompt` and a key in
/// `keys` shown as a HUD pill in its place reading the key and the prompt ("E  Get in").
UiFrame layOutUi(const Engine& engine, float width, float height, const ControlKeys& keys = {});

/// The target in frame.buttons a click at (x, y) (pixels, bottom-left origin) goes to: the topmost
/// button whose rectangle holds the point, provided the click would go through (clickRefusal is
/// empty); a refused topmost button takes the click and nothing happens. Null when none does.
const UiButtonTarget* buttonTargetAt(const UiFrame& frame, float x, float y);

/// The button of buttonTargetAt; null when there is none.
Ref<Button> buttonAt(const UiFrame& frame, float x, float y);

/// The button a player's click at (x, y) (pixels, bottom-left origin) reaches: buttonAt's, unless a
/// visible image of `engine`'s UI is drawn over that button there (uiCoverAt: a panel shown over it),
/// which takes the click. Null when no button gets it.
Ref<Button> clickedButton(const Engine& engine, const UiFrame& frame, float x, float y);
/// The slider a press at (x, y) takes hold of: the topmost slider whose rectangle holds the point,
/// unless a button drawn over it there takes the press, and provided slideRefusal is empty (a refused
/// one takes the press and nothing happens). Null when none does.
Ref<Slider> sliderAt(const UiFrame& frame, float x, float y);

/// The value a pointer at x (pixels) gives a slider drawn in `rect`: from minValue at the left edge to
/// maxValue at the right, held at the ends beyond them, and kept in the slider's range (crossed bounds
/// give the lower one).
float sliderValueAt(const Slider& slider, const PixelRect& rect, float x);

}  // namespace hd
