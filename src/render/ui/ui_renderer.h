// Draws a laid-out UI frame (ui_layout.h) over the image in the bound framebuffer through Dear ImGui's
// draw lists and its OpenGL 3 back end: images as their sprite's recipe (sprite_painter.h) tinted with
// their colour, or flat rectangles of it; sliders as a track and a fill; texts aligned, wrapped and
// fitted in their rectangles (ui_text_fit.h) in DejaVu Sans, rasterised at the screen's scale
// (font_bakes.h: sharp on large and high-DPI screens); refused buttons dimmed. ImGui writes no log
// file, and no settings file unless the window's pointer (ui_pointer.h) gives it imgui.ini in the data
// folder.
#pragma once

#include <string>
#include <unordered_set>

#include "render/ui/button_look.h"
#include "render/ui/font_bakes.h"
#include "render/ui/ui_layout.h"

struct ImFont;
struct ImGuiContext;

namespace hd {

class Log;
class SpriteLibrary;

class UiRenderer {
 public:
  /// The font file every text is drawn in.
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  /// Needs the window's OpenGL context current. Without the font file texts are drawn in ImGui's own
  /// small font and `fontWarning()` says so. Sprites are looked up in `sprites`; an image whose sprite
  /// is not there is drawn as a plain rectangle, and `log` gets one warning per such name. Both must
  /// outlive the renderer.
  UiRenderer(const SpriteLibrary& sprites, Log& log);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const { return ok_; }
  /// Empty when the font loaded.
  const std::string& fontWarning() const { return fontWarning_; }

  /// Draws `frame` on a `width` × `height` pixel framebuffer, over what is there; the button under
  /// `pointer` looks hovered or pressed.
  void draw(const UiFrame& frame, int width, int height, const PointerState& pointer = {});

 private:
  void drawText(const UiDraw& d, const Color& color, float screenHeight);
  /// Rasterises the font at `bakes` into ImGui's atlas (and its texture, once made).
  void bake(const FontBakes& bakes);
  /// One warning line per sprite name the library lacks.
  void warnIfUnknown(const std::string& sprite);

  const SpriteLibrary& sprites_;
  Log& log_;
  std::unordered_set<std::string> unknownSprites_;  // warned about once each
  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;       // the body bake
  ImFont* titleFont_ = nullptr;  // the title bake (the fallback font too when the file is missing)
  FontBakes bakes_;
  bool fontFile_ = false;
  bool texturesMade_ = false;  // the back end has made the atlas's texture (at the first frame)
  bool ok_ = false;
  std::string fontWarning_;
};

}  // namespace hd
