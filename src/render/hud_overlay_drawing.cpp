/*
 * Turns the overlay into ImGui draw commands, which paint in the order they are added: sprites
 * first, then marker by marker its shadow, disc, outline, arrow and distance text.
 */
#include "render/hud_overlay_drawing.h"

#include <imgui.h>

#include <algorithm>

namespace hd {
namespace {

ImU32 toImColor(const Color& c, float alpha = 1.0f) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

}  // namespace

void drawHudOverlay(ImDrawList& list, ImFont& font, const HudOverlay& overlay, float height) {
  // Overlay positions count y up from the bottom edge, ImGui's down from the top: at height 720, y
  // = 100 becomes 620.
  auto at = [height](glm::vec2 p) { return ImVec2(p.x, height - p.y); };
  for (const WorldSpriteDraw& s : overlay.sprites) list.AddCircleFilled(at(s.center), s.size / 2, toImColor(s.color));

  const Color shadow{0.0f, 0.0f, 0.0f, 0.45f};
  for (const HudMarkerDraw& m : overlay.markers) {
    const ImVec2 c = at(m.placement.center);
    const float r = m.size / 2;
    list.AddCircleFilled(ImVec2(c.x + r * 0.08f, c.y + r * 0.08f), r, toImColor(shadow));
    list.AddCircleFilled(c, r, toImColor(m.color));
    // The outline takes the marker's alpha so both fade together; 0 segments lets ImGui choose the
    // count from the radius.
    list.AddCircle(c, r, toImColor(Color{}, m.color.a), 0, std::max(1.0f, r * 0.12f));
    if (m.placement.pinned) {
      // A triangle just outside the disc, its tip toward the object (y flipped for ImGui).
      const ImVec2 d(m.placement.arrow.x, -m.placement.arrow.y);
      // A quarter turn of `d`. With r = 20 and an arrow of length 1, the tip is 32 from the centre
      // and the base 22, reaching 9 to each side.
      const ImVec2 side(-d.y, d.x);
      const ImVec2 tip(c.x + d.x * r * 1.6f, c.y + d.y * r * 1.6f);
      const ImVec2 base(c.x + d.x * r * 1.1f, c.y + d.y * r * 1.1f);
      const float w = r * 0.45f;
      list.AddTriangleFilled(tip, ImVec2(base.x + side.x * w, base.y + side.y * w),
                             ImVec2(base.x - side.x * w, base.y - side.y * w), toImColor(m.color));
    }
    if (!m.distance.empty() && m.fontSize > 0.0f) {
      // Measured without wrapping, at the size it is drawn in, to centre it under the disc.
      const ImVec2 size = font.CalcTextSizeA(m.fontSize, FLT_MAX, 0.0f, m.distance.c_str());
      const ImVec2 text(c.x - size.x / 2, c.y + r * 1.1f);
      list.AddText(&font, m.fontSize, ImVec2(text.x + 1, text.y + 1), toImColor(shadow), m.distance.c_str());
      list.AddText(&font, m.fontSize, text, toImColor(Color{}), m.distance.c_str());
    }
  }
}

}  // namespace hd
