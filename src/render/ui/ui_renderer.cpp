#include "render/ui/ui_renderer.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <filesystem>

#include "platform/text/log.h"
#include "platform/ui/ui_sprite_library.h"
#include "render/gl/world_sprite_pass.h"
#include "render/ui/font_bakes.h"
#include "render/ui/hud_overlay_drawing.h"
#include "render/ui/sprite_painter.h"
#include "render/ui/ui_text_fit.h"
#include "render/ui/ui_text_lines.h"
#include "render/ui/world_sprite_drawing.h"

namespace hd {
namespace {

// The characters the body bake has, and the title bake's printable ASCII (and the replacement sign).
const ImWchar kBodyRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F,
                               0x20A0, 0x20CF, 0x2190, 0x21FF, 0xFFFD, 0xFFFD, 0};
const ImWchar kTitleRanges[] = {0x0020, 0x007E, 0xFFFD, 0xFFFD, 0};

}  // namespace

UiRenderer::UiRenderer(const SpriteLibrary& sprites, Log& log) : sprites_(sprites), log_(log) {
  IMGUI_CHECKVERSION();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no window layout to keep, and never a file in the working directory
  io.LogFilename = nullptr;
  std::error_code ec;
  fontFile_ = std::filesystem::is_regular_file(kFontPath, ec);
  // A 720-pixel screen's bakes to start with (the first frame bakes again for a screen of another
  // scale); a file that cannot be read as a font is the fallback too.
  bake(fontBakesFor(1.0f));
  if (!fontFile_) {
    fontWarning_ = std::string("the UI font ") + kFontPath + " is missing (package fonts-dejavu-core); texts use a fallback";
  }
  ok_ = ImGui_ImplOpenGL3_Init("#version 330 core");
  worldList_ = std::make_unique<ImDrawList>(ImGui::GetDrawListSharedData());
  worldPass_ = std::make_unique<WorldSpritePass>();
}

void UiRenderer::bake(const FontBakes& bakes) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  atlas.Clear();
  bakes_ = bakes;
  font_ = titleFont_ = nullptr;
  if (fontFile_) {
    ImFontConfig body;
    body.OversampleH = bakes.bodyOversample;
    font_ = atlas.AddFontFromFileTTF(kFontPath, bakes.body, &body, kBodyRanges);
    ImFontConfig title;
    title.OversampleH = 1;  // glyphs this large need no sub-pixel placement
    titleFont_ = atlas.AddFontFromFileTTF(kFontPath, bakes.title, &title, kTitleRanges);
  }
  if (!font_ || !titleFont_) {
    fontFile_ = false;
    atlas.Clear();
    font_ = titleFont_ = atlas.AddFontDefault();
  }
  // Once the back end has made the atlas's texture, a new bake needs a new one (before that the first
  // frame makes it).
  if (texturesMade_) {
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
  }
}

UiRenderer::~UiRenderer() {
  ImGui::SetCurrentContext(context_);
  worldList_.reset();
  if (ok_) ImGui_ImplOpenGL3_Shutdown();
  ImGui::DestroyContext(context_);
}

void UiRenderer::beginFrame(float width, float height, float uiScale) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(width, height);
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.DeltaTime = 1.0f / 60;  // nothing of ImGui's animates
  // The glyphs are rasterised again when the screen's scale moves into another half step (a window
  // made larger, moved to a high-DPI screen).
  if (const FontBakes wanted = fontBakesFor(uiScale); fontFile_ && wanted != bakes_) bake(wanted);
  ImGui_ImplOpenGL3_NewFrame();
  texturesMade_ = true;
  ImGui::NewFrame();
}

void UiRenderer::drawWorld(const Engine& engine, const glm::mat4& view, const glm::mat4& projection, int width,
                           int height, int imageWidth, int imageHeight) {
  if (!ok_ || width <= 0 || height <= 0 || imageWidth <= 0 || imageHeight <= 0) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float uiScale = uiScreenFor(w, h).scale;
  const std::vector<WorldSpriteDraw> sprites = layOutWorldSprites(engine, view, projection, w, h, uiScale);
  if (sprites.empty()) return;
  for (const WorldSpriteDraw& s : sprites) warnIfUnknown(s.sprite);
  // An ImGui frame of its own gives the draw list the atlas's texture and white pixel; the UI's frame
  // comes after it.
  beginFrame(static_cast<float>(imageWidth), static_cast<float>(imageHeight), uiScale);
  const WorldSpriteMesh mesh = buildWorldSpriteMesh(*worldList_, {font_, titleFont_, bakes_}, sprites, sprites_);
  ImGui::EndFrame();
  worldPass_->draw(mesh, projection * view, imageWidth, imageHeight);
}

void UiRenderer::draw(const UiFrame& frame, int width, int height, const PointerState& pointer) {
  if (!ok_ || width <= 0 || height <= 0) return;
  beginFrame(static_cast<float>(width), static_cast<float>(height), frame.screen.scale);

  ImDrawList* list = ImGui::GetBackgroundDrawList();
  const float h = static_cast<float>(height);
  for (const HudMarkerDraw& m : frame.hud.markers) warnIfUnknown(m.icon);
  for (const ScreenLine& l : frame.debugLines)
    list->AddLine(ImVec2(l.from.x, h - l.from.y), ImVec2(l.to.x, h - l.to.y), packedColor(l.color), 2.0f);
  const int hovered = hoveredButton(frame, pointer);
  for (const UiDraw& d : frame.draws) {
    // UI rectangles are y up from the bottom; ImGui's are y down from the top.
    const ImVec2 topLeft(d.rect.x, h - d.rect.y - d.rect.height);
    const ImVec2 bottomRight(d.rect.x + d.rect.width, h - d.rect.y);
    const Color color = lookedColor(d.color, lookOf(d, hovered, pointer.down));
    switch (d.kind) {
      case UiDrawKind::Image: {
        const SpriteRecipe* sprite = d.sprite.empty() ? nullptr : sprites_.find(d.sprite);
        if (sprite) {
          paintSprite(*list, *sprite, topLeft, bottomRight, color);
          break;
        }
        warnIfUnknown(d.sprite);
        list->AddRectFilled(topLeft, bottomRight, packedColor(color));
        break;
      }
      case UiDrawKind::Slider: {
        // A rounded dark track with a light fill up to the value.
        const float rounding = std::min(d.rect.width, d.rect.height) / 2;
        Color track{0.28f, 0.31f, 0.38f, 0.9f * color.a};
        list->AddRectFilled(topLeft, bottomRight, packedColor(track), rounding);
        const float fill = std::clamp(d.fill, 0.0f, 1.0f);
        const float inset = std::min(3.0f, d.rect.height / 6);
        const float right = topLeft.x + (bottomRight.x - topLeft.x) * fill;
        if (right - topLeft.x > 2 * inset)
          list->AddRectFilled(ImVec2(topLeft.x + inset, topLeft.y + inset), ImVec2(right - inset, bottomRight.y - inset),
                              packedColor(color), std::max(0.0f, rounding - inset));
        break;
      }
      case UiDrawKind::Text: drawText(d, color, h); break;
      case UiDrawKind::HudMarkers: drawHudMarkers(*list, *font_, frame.hud.markers, h, d.color.a, sprites_); break;
    }
  }

  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void UiRenderer::warnIfUnknown(const std::string& sprite) {
  if (!sprite.empty() && !sprites_.find(sprite) && unknownSprites_.insert(sprite).second)
    log_.warning("UI sprite '{}' is not in {}: drawn plain", sprite, SpriteLibrary::kContentPath);
}

void UiRenderer::drawText(const UiDraw& d, const Color& color, float screenHeight) {
  if (d.text.empty() || d.fontSize <= 0.0f) return;
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  const char* begin = d.text.c_str();
  const char* end = begin + d.text.size();
  const float wrap = std::max(d.rect.width, 1.0f);
  ImFont* font = drawnFromTitleBake(d.text, d.fontSize, bakes_) ? titleFont_ : font_;
  auto measure = [&](float size, float wrapWidth) {
    const ImVec2 s = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, begin, end);
    return glm::vec2(s.x, s.y);
  };
  const float size = fittedFontSize({d.rect.width, d.rect.height}, d.fontSize, measure);
  const glm::vec2 block = measure(size, wrap);
  const glm::vec2 origin = alignedBlockOrigin(d.rect, block, d.alignment);
  // Still too big at the smallest size: what spills over the rect is cut off.
  const bool clip = block.x > d.rect.width + 0.5f || block.y > d.rect.height + 0.5f;
  if (clip)
    list->PushClipRect(ImVec2(d.rect.x, screenHeight - d.rect.y - d.rect.height),
                       ImVec2(d.rect.x + d.rect.width, screenHeight - d.rect.y), true);
  const ImU32 colour = packedColor(color);
  float y = screenHeight - origin.y;
  for (const auto& [lineBegin, lineEnd] : wrappedLines(*font, size, wrap, begin, end)) {
    const float width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, lineBegin, lineEnd).x;
    const float x = origin.x + alignedLineOffset(block.x, width, d.alignment);
    if (lineBegin != lineEnd) list->AddText(font, size, ImVec2(x, y), colour, lineBegin, lineEnd);
    y += size;
  }
  if (clip) list->PopClipRect();
}

}  // namespace hd
