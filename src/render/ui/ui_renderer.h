// Draws a laid-out UI frame (ui_layout.h) over the image in the bound framebuffer through Dear ImGui's
// draw lists and its OpenGL 3 back end: images as their sprite's recipe (sprite_painter.h) tinted with
// their colour, or flat rectangles of it; sliders as a track and a fill; texts aligned, wrapped and
// fitted in their rectangles (ui_text_fit.h) in DejaVu Sans, rasterised at the screen's scale
// (font_bakes.h: sharp on large and high-DPI screens); refused buttons dimmed. ImGui writes no log
// file, and no settings file unless the window's pointer (ui_pointer.h) gives it imgui.ini in the data
// folder.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "render/ui/button_look.h"
#include "render/ui/font_bakes.h"
#include "render/ui/ui_layout.h"
#include "render/ui/world_sprite_layout.h"

struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace hd {

class Engine;
class Log;
class SpriteLibrary;
class WorldSpritePass;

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

  /// Draws the world's sprites of `engine` (world_sprite_layout.h) into the bound 3D image of a `width`
  /// × `height` pixel frame, drawn at `imageWidth` × `imageHeight` pixels with the depth of its shapes
  /// seen through `view` and `projection`, in the same fonts and sprites as the UI. Call it after the
  /// shapes, before `draw`.
  void drawWorld(const Engine& engine, const glm::mat4& view, const glm::mat4& projection, int width, int height,
                 int imageWidth, int imageHeight);

 private:
  /// Starts ImGui's frame on a `width` × `height` pixel screen at `uiScale`, baking the font again
  /// when the scale asks for other bakes.
  void beginFrame(float width, float height, float uiScale);
  void drawText(const UiDraw& d, const Color& color, float screenHeight);
  /// Rasterises the font at `bakes` into ImGui's atlas (and its texture, once made).
  void bake(const FontBakes& bakes);
  /// One warning line per sprite name the library lacks.
  void warnIfUnknown(const std::string& sprite);

  const SpriteLibrary& sprites_;
  Log& log_;
  std::unordered_set<std::string> unknownSprites_;  // warned about once each
  ImGuiContext* context_ = nullptr;
  std::unique_ptr<ImDrawList> worldList_;  // the world's sprites are drawn into it apart from the UI
  std::unique_ptr<WorldSpritePass> worldPass_;
  ImFont* font_ = nullptr;       // the body bake
  ImFont* titleFont_ = nullptr;  // the title bake (the fallback font too when the file is missing)
  FontBakes bakes_;
  bool fontFile_ = false;
  bool texturesMade_ = false;  // the back end has made the atlas's texture (at the first frame)
  bool ok_ = false;
  std::string fontWarning_;
};

}  // namespace hd
