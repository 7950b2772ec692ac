// Draws a laid-out UI frame (ui_layout.h) over the image in the bound framebuffer through Dear ImGui's
// draw lists and its OpenGL 3 back end: images as flat rectangles of their colour, sliders as a track
// and a fill, texts centred in their rectangles in DejaVu Sans. ImGui keeps no ini or log file.
#pragma once

#include <string>

#include "render/ui_layout.h"

struct ImFont;
struct ImGuiContext;

namespace hd {

class UiRenderer {
 public:
  /// The font file every text is drawn in.
  static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  /// Needs the window's OpenGL context current. Without the font file texts are drawn in ImGui's own
  /// small font and `fontWarning()` says so.
  UiRenderer();
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool ok() const { return ok_; }
  /// Empty when the font loaded.
  const std::string& fontWarning() const { return fontWarning_; }

  /// Draws `frame` on a `width` × `height` pixel framebuffer, over what is there.
  void draw(const UiFrame& frame, int width, int height);

 private:
  ImGuiContext* context_ = nullptr;
  ImFont* font_ = nullptr;
  bool ok_ = false;
  std::string fontWarning_;
};

}  // namespace hd
