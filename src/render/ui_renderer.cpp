/*
 * Owns an ImGui context and a font, and turns each laid-out frame into one complete ImGui frame
 * made of a single background draw list. The constructor adds the font before the back end's first
 * new frame, which creates the font texture. If the back end fails to start, draw() does nothing
 * and the destructor skips its shutdown.
 */
#include "render/ui_renderer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <filesystem>

#include "render/hud_overlay_drawing.h"

namespace hd {
namespace {

// Glyphs are rasterised once at this height and scaled to each text's size.
constexpr float kFontBakeSize = 48.0f;

// Channels are held to 0-1 before packing to bytes, so 1.5 becomes 255.
ImU32 toImColor(const Color& c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

}  // namespace

UiRenderer::UiRenderer() {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no window layout to keep, and never a file in the working directory
  io.LogFilename = nullptr;
  // Pairs of first and last code points, both included, closed by a 0. The array is static because
  // ImGui keeps the pointer and reads it when the atlas is built.
  static const ImWchar kRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F,
                                    0x20A0, 0x20CF, 0x2190, 0x21FF, 0xFFFD, 0xFFFD, 0};
  std::error_code ec;
  // Looked for first because ImGui may assert on a font file it cannot open; the error_code form
  // keeps the check from throwing.
  if (std::filesystem::is_regular_file(kFontPath, ec))
    font_ = io.Fonts->AddFontFromFileTTF(kFontPath, kFontBakeSize, nullptr, kRanges);
  if (!font_) {
    fontWarning_ = std::string("the UI font ") + kFontPath + " is missing (package fonts-dejavu-core); texts use a fallback";
    font_ = io.Fonts->AddFontDefault();
  }
  ok_ = ImGui_ImplOpenGL3_Init("#version 330 core");
}

UiRenderer::~UiRenderer() {
  // The back end keeps its data in the current context, so that context must be selected, and the
  // back end shut down, before it is destroyed.
  ImGui::SetCurrentContext(context_);
  if (ok_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiRenderer::draw(const UiFrame& frame, int width, int height) {
  if (!ok_ || width <= 0 || height <= 0) return;
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  // The frame's rectangles are already in framebuffer pixels, so one ImGui unit is made one pixel.
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = 1.0f / 60;  // nothing of ImGui's animates
  ImGui_ImplOpenGL3_NewFrame();
  ImGui::NewFrame();

  ImDrawList* list = ImGui::GetBackgroundDrawList();
  const float h = static_cast<float>(height);
  drawWorldSprites(*list, frame.hud.sprites, h);  // in the world, so under every panel
  for (const UiDraw& d : frame.draws) {
    // UI rectangles are y up from the bottom; ImGui's are y down from the top.
    const ImVec2 topLeft(d.rect.x, h - d.rect.y - d.rect.height);
    // On a 600 pixel high screen, a rectangle at y 10 that is 50 high runs from 540 down to 590.
    const ImVec2 bottomRight(d.rect.x + d.rect.width, h - d.rect.y);
    switch (d.kind) {
      case UiDrawKind::Image: list->AddRectFilled(topLeft, bottomRight, toImColor(d.color)); break;
      case UiDrawKind::Slider: {
        // The track's own 0.8 opacity is multiplied by the draw's alpha, so it fades along with
        // the fill.
        Color track{0.15f, 0.15f, 0.15f, 0.8f * d.color.a};
        list->AddRectFilled(topLeft, bottomRight, toImColor(track));
        const float fill = std::clamp(d.fill, 0.0f, 1.0f);
        list->AddRectFilled(topLeft, ImVec2(topLeft.x + (bottomRight.x - topLeft.x) * fill, bottomRight.y),
                            toImColor(d.color));
        break;
      }
      case UiDrawKind::Text: {
        if (d.text.empty() || d.fontSize <= 0.0f) break;
        // ImGui takes a wrap width of 0 as no wrapping, hence at least 1.
        const float wrap = std::max(d.rect.width, 1.0f);
        const ImVec2 size = font_->CalcTextSizeA(d.fontSize, FLT_MAX, wrap, d.text.c_str());
        // A block wider than the rectangle starts at its left edge; one that is too tall sticks
        // out equally above and below.
        const ImVec2 at(topLeft.x + std::max(0.0f, (d.rect.width - size.x) / 2),
                        topLeft.y + (d.rect.height - size.y) / 2);
        // The wrap width must be the one measured with, or the lines would break differently and
        // the block would be off centre.
        list->AddText(font_, d.fontSize, at, toImColor(d.color), d.text.c_str(), nullptr, wrap);
        break;
      }
      // The markers come from frame.hud; this draw gives only their alpha and their place in the
      // order.
      case UiDrawKind::HudMarkers: drawHudMarkers(*list, *font_, frame.hud.markers, h, d.color.a); break;
    }
  }

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace hd
