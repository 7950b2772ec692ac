// Turns the world's sprites (world_sprite_layout.h) into triangles in the world for the 3D pass
// (world_sprite_pass.h): each is drawn with ImGui's draw list on a square of its own, its sprite's recipe
// (ui_sprite_library.h) tinted by its colour, or a disc of the colour when the library lacks the name,
// then its text over it, centred and as tall as the square (or the text alone when it names no
// sprite); the square is then put where the layout placed it. Letters under a few pixels tall read as
// noise and are left out.
#pragma once

#include <vector>

#include "render/gl/world_sprite_pass.h"
#include "render/ui/font_bakes.h"
#include "render/ui/world_sprite_layout.h"

struct ImDrawList;
struct ImFont;

namespace hd {

class SpriteLibrary;

/// The fonts labels are written in: the title bake for large ASCII labels (drawnFromTitleBake), else the body's.
struct WorldSpriteFonts {
  ImFont* body = nullptr;
  ImFont* title = nullptr;
  FontBakes bakes;
};

/// `scratch` is a draw list of the ImGui frame in progress (its atlas the fonts'); its contents are replaced.
WorldSpriteMesh buildWorldSpriteMesh(ImDrawList& scratch, const WorldSpriteFonts& fonts,
                                     const std::vector<WorldSpriteDraw>& sprites, const SpriteLibrary& library);

}  // namespace hd
