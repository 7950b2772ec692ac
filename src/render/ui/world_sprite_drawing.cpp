/*
 * Paints each sprite flat with ImGui around the origin, then carries the vertices it added onto
 * the sprite's square in the world. When all are painted, the draw list's commands become batches
 * of indices by texture. Both halves rely on the mesh holding the list's vertices in the same
 * order, one for one.
 */
#include "render/ui/world_sprite_drawing.h"

#include <imgui.h>

#include <cfloat>
#include <cstdint>

#include "platform/ui/ui_sprite_library.h"
#include "render/ui/sprite_painter.h"

namespace hd {
namespace {

constexpr float kSmallestLabel = 6.0f;  // pixels
// A square's side in the draw list's units: enough for round discs and the glyphs' quads.
constexpr float kSide = 64.0f;

}  // namespace

WorldSpriteMesh buildWorldSpriteMesh(ImDrawList& list, const WorldSpriteFonts& fonts,
                                     const std::vector<WorldSpriteDraw>& sprites, const SpriteLibrary& library) {
  WorldSpriteMesh mesh;
  if (sprites.empty() || !fonts.body) return mesh;
  list._ResetForNewFrame();
  // The squares lie around the origin, so a clip rectangle starting at zero would lose the glyphs
  // to its left and above it. A quarter of FLT_MAX keeps the rectangle's width finite.
  list.PushClipRect(ImVec2(-FLT_MAX / 4, -FLT_MAX / 4), ImVec2(FLT_MAX / 4, FLT_MAX / 4));
  list.PushTextureID(fonts.body->ContainerAtlas->TexID);
  const float r = kSide / 2;
  mesh.vertices.reserve(256);
  for (const WorldSpriteDraw& s : sprites) {
    const int first = list.VtxBuffer.Size;
    if (const SpriteRecipe* recipe = s.sprite.empty() ? nullptr : library.find(s.sprite))
      paintSprite(list, *recipe, ImVec2(-r, -r), ImVec2(r, r), s.color);
    else if (s.text.empty() || !s.sprite.empty())
      list.AddCircleFilled(ImVec2(0, 0), r, packedColor(s.color));
    if (!s.text.empty() && s.pixels >= kSmallestLabel) {
      ImFont* font = fonts.title && drawnFromTitleBake(s.text, s.pixels, fonts.bakes) ? fonts.title : fonts.body;
      const ImVec2 size = font->CalcTextSizeA(kSide, FLT_MAX, 0.0f, s.text.c_str());
      list.AddText(font, kSide, ImVec2(-size.x / 2, -size.y / 2), packedColor(s.color), s.text.c_str());
    }
    // The draw list is y down, the square's up axis y up.
    for (int i = first; i < list.VtxBuffer.Size; ++i) {
      const ImDrawVert& v = list.VtxBuffer[i];
      // Dividing by r brings positions to -1..1: the list's corner (32, -32) lands at center +
      // right + up, the top right.
      const glm::vec3 at = s.center + s.right * (v.pos.x / r) - s.up * (v.pos.y / r);
      mesh.vertices.push_back({at.x, at.y, at.z, v.uv.x, v.uv.y, v.col});
    }
  }
  for (const ImDrawCmd& cmd : list.CmdBuffer) {
    if (cmd.ElemCount == 0 || cmd.UserCallback) continue;
    const auto texture = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(cmd.TextureId));
    const auto first = static_cast<std::uint32_t>(mesh.indices.size());
    // Indices count from their command's VtxOffset; adding it makes them count from the start of
    // mesh.vertices.
    for (unsigned i = 0; i < cmd.ElemCount; ++i) mesh.indices.push_back(list.IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset);
    // Only neighbouring commands are merged, so the sprites keep their drawing order.
    if (!mesh.batches.empty() && mesh.batches.back().texture == texture)
      mesh.batches.back().count += cmd.ElemCount;
    else
      mesh.batches.push_back({texture, first, cmd.ElemCount});
  }
  return mesh;
}

}  // namespace hd
