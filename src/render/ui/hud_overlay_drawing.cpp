/*
 * Paints markers that are already placed, in list order, turning their y-up pixels into ImGui's
 * y-down ones. Within a marker the shadow goes first, then the icon or its fallback disc, then the
 * arrow and the text, so later shapes lie on top. Nothing is kept between calls.
 */
#include "render/ui/hud_overlay_drawing.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>

#include "platform/ui/ui_sprite_library.h"
#include "render/ui/sprite_painter.h"

namespace hd {

void drawHudMarkers(ImDrawList& list, ImFont& font, const std::vector<HudMarkerDraw>& markers, float height,
                    float alpha, const SpriteLibrary& library) {
  if (alpha <= 0.0f) return;
  const Color shadow{0.0f, 0.0f, 0.0f, 0.45f};
  const Color white;
  for (const HudMarkerDraw& m : markers) {
    // packedColor multiplies by the colour's own alpha. The shadow and the white parts therefore
    // need the marker's alpha folded in here, while fills in m.color take plain alpha; giving them
    // this value would apply the marker's alpha twice.
    const float a = alpha * m.color.a;
    const ImVec2 c(m.placement.center.x, height - m.placement.center.y);
    const float r = m.size / 2;
    list.AddCircleFilled(ImVec2(c.x + r * 0.08f, c.y + r * 0.08f), r, packedColor(shadow, a));
    if (const SpriteRecipe* icon = m.icon.empty() ? nullptr : library.find(m.icon)) {
      Color tint = m.color;
      tint.a *= alpha;
      paintSprite(list, *icon, ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), tint);
    } else {
      list.AddCircleFilled(c, r, packedColor(m.color, alpha));
      list.AddCircle(c, r, packedColor(white, a), 0, std::max(1.0f, r * 0.12f));
    }
    if (m.placement.pinned) {
      // A triangle just outside the disc, its tip toward the object (y flipped for ImGui).
      const ImVec2 d(m.placement.arrow.x, -m.placement.arrow.y);
      // d turned by a quarter turn; both have unit length, so w below is half the base's width.
      const ImVec2 side(-d.y, d.x);
      const ImVec2 tip(c.x + d.x * r * 1.6f, c.y + d.y * r * 1.6f);
      const ImVec2 base(c.x + d.x * r * 1.1f, c.y + d.y * r * 1.1f);
      const float w = r * 0.45f;
      list.AddTriangleFilled(tip, ImVec2(base.x + side.x * w, base.y + side.y * w),
                             ImVec2(base.x - side.x * w, base.y - side.y * w), packedColor(m.color, alpha));
    }
    if (!m.distance.empty() && m.fontSize > 0.0f) {
      const ImVec2 size = font.CalcTextSizeA(m.fontSize, FLT_MAX, 0.0f, m.distance.c_str());
      const ImVec2 text(c.x - size.x / 2, c.y + r * 1.1f);
      list.AddText(&font, m.fontSize, ImVec2(text.x + 1, text.y + 1), packedColor(shadow, a), m.distance.c_str());
      list.AddText(&font, m.fontSize, text, packedColor(white, a), m.distance.c_str());
    }
  }
}

}  // namespace hd
