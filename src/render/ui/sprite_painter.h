// Draws a sprite recipe (ui_sprite_library.h) into an ImGui draw list: its body (rounded panel,
// circle or star; a vertical gradient and a border when it has them), then its icon glyph. The tint
// multiplies every colour of it, as it does a plain rectangle.
#pragma once

#include "platform/core/color.h"
#include "platform/ui/ui_sprite_library.h"

struct ImDrawList;
struct ImVec2;

namespace hd {

/// `topLeft` and `bottomRight` in ImGui's pixels (y down).
void paintSprite(ImDrawList& list, const SpriteRecipe& sprite, const ImVec2& topLeft, const ImVec2& bottomRight,
                 const Color& tint);

/// `c` as ImGui packs a colour (ImU32), its alpha times `alpha`, each channel clamped to 0-1.
unsigned int packedColor(const Color& c, float alpha = 1.0f);

}  // namespace hd
