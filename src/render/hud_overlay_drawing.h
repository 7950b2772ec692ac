// Draws the HUD overlay (hud_marker_layout.h) into an ImGui draw list: world sprites as discs of their
// colour, markers as a disc of their colour with a white ring, an arrow outside it toward the object
// when pinned to the screen's edge, and the distance under it. Sprites are not drawn from their
// names yet: these are the one place that turns a marker or world sprite into an image.
#pragma once

#include <vector>

#include "render/hud_marker_layout.h"

struct ImDrawList;
struct ImFont;

namespace hd {

/// `height` is the framebuffer's in pixels: the overlay is y up, ImGui y down.
void drawWorldSprites(ImDrawList& list, const std::vector<WorldSpriteDraw>& sprites, float height);
/// `alpha` multiplies every marker's (its canvas groups').
void drawHudMarkers(ImDrawList& list, ImFont& font, const std::vector<HudMarkerDraw>& markers, float height,
                    float alpha);

}  // namespace hd
