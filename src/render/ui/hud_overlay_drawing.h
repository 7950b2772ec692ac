// Draws the HUD's markers (hud_marker_layout.h) into an ImGui draw list: each its icon's recipe
// (ui_sprite_library.h) tinted by its colour, an arrow outside it toward the object when pinned to the
// screen's edge, and the distance under it. A name the library lacks (or none) draws a disc of the
// colour with a white ring in its place.
#pragma once

#include <vector>

#include "render/ui/hud_marker_layout.h"

struct ImDrawList;
struct ImFont;

namespace hd {

class SpriteLibrary;

/// `height` is the framebuffer's in pixels: the overlay is y up, ImGui y down. `alpha` multiplies every marker's (its canvas groups').
void drawHudMarkers(ImDrawList& list, ImFont& font, const std::vector<HudMarkerDraw>& markers, float height,
                    float alpha, const SpriteLibrary& library);

}  // namespace hd
