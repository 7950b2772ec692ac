// Draws the HUD overlay (hud_marker_layout.h) into an ImGui draw list: world sprites as their sprite's
// recipe (ui_sprite_library.h) tinted by their colour, in a square as wide as their size; markers as
// their icon's recipe tinted by their colour, an arrow outside it toward the object when pinned to the
// screen's edge, and the distance under it. A name the library lacks (or none) draws a disc of the
// colour (a marker's with a white ring) in its place. A world sprite's text is drawn over it, centred,
// as tall as its size; a world sprite with text and no sprite name draws the text alone.
#pragma once

#include <vector>

#include "render/ui/hud_marker_layout.h"

struct ImDrawList;
struct ImFont;

namespace hd {

class SpriteLibrary;

/// `height` is the framebuffer's in pixels: the overlay is y up, ImGui y down.
void drawWorldSprites(ImDrawList& list, ImFont& font, const std::vector<WorldSpriteDraw>& sprites, float height,
                      const SpriteLibrary& library);
/// `alpha` multiplies every marker's (its canvas groups').
void drawHudMarkers(ImDrawList& list, ImFont& font, const std::vector<HudMarkerDraw>& markers, float height,
                    float alpha, const SpriteLibrary& library);

}  // namespace hd
