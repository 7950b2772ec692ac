// The engine's UI as a frame draws it, without OpenGL: every image, text and slider of the active
// objects laid out at the screen's size by their Rects, in drawing order (depth first, parents under
// their children), with canvas groups' alpha multiplied in and refused buttons marked dimmed; and the
// buttons a mouse click can reach, with the hit test that picks one.
#pragma once

#include <string>
#include <vector>

#include "platform/color.h"
#include "platform/ref.h"
#include "platform/ui_button.h"
#include "platform/ui_rect.h"
#include "platform/ui_text.h"

namespace hd {

class Engine;

enum class UiDrawKind { Image, Text, Slider };

/// One thing to draw. Rectangles are in pixels, origin at the bottom left, y up.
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
};

/// A button's rectangle on the screen.
struct UiButtonTarget {
  PixelRect rect;
  Ref<Button> button;
};

struct UiFrame {
  std::vector<UiDraw> draws;
  /// In drawing order: a later button is on top of an earlier one.
  std::vector<UiButtonTarget> buttons;
};

/// The UI of `engine`'s active objects on a screen of `width` × `height` pixels. Text sizes are scaled
/// by `fontScale`. Components that are disabled, or on objects without a Rect, are left out.
UiFrame layOutUi(const Engine& engine, float width, float height, float fontScale = 1.0f);

/// The button a click at (x, y) (pixels, bottom-left origin) goes to: the topmost button whose
/// rectangle holds the point, provided the click would go through (clickRefusal is empty); a refused
/// topmost button takes the click and nothing happens. Null when none does.
Ref<Button> buttonAt(const UiFrame& frame, float x, float y);

}  // namespace hd
