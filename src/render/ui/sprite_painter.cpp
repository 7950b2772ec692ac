/*
 * Paints a sprite recipe as ImGui vector shapes: a body, an optional vertical gradient, a border
 * and an icon, in that order, so each lies over the last. Sizes in a recipe are fractions of the
 * rectangle's shorter side, which lets one recipe fit rectangles of different sizes. The icon is
 * drawn in its own unit box with two colours, the glyph's and one close to the body's, so its
 * openings are painted over rather than cut out. The tint multiplies the recipe's colours before
 * they are packed.
 */
#include "render/ui/sprite_painter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace hd {
namespace {

constexpr float kPi = 3.14159265f;

Color times(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A glyph's drawing box: a square of `side` centred at `centre`; points are given from -0.5 to 0.5.
struct IconBox {
  // A reference, so the box must not outlive the list it draws into.
  ImDrawList& list;
  ImVec2 centre;
  float side;
  ImU32 ink;   // the icon's colour
  ImU32 hole;  // the body's colour, for parts cut out of the glyph

  // y grows downward as in ImGui, so negative y is above the centre: with side 40, at(0, -0.25) is
  // 10 pixels up.
  ImVec2 at(float x, float y) const { return {centre.x + x * side, centre.y + y * side}; }
  float len(float v) const { return v * side; }
  void rect(float x0, float y0, float x1, float y1, ImU32 c, float rounding = 0.0f) const {
    list.AddRectFilled(at(x0, y0), at(x1, y1), c, len(rounding));
  }
  void triangle(float ax, float ay, float bx, float by, float cx, float cy, ImU32 c) const {
    list.AddTriangleFilled(at(ax, ay), at(bx, by), at(cx, cy), c);
  }
};

// A five-pointed star, point up, filling a circle of `radius`: the inner pentagon and five points, all
// convex, so anti-aliased fills meet without gaps.
void starPoints(ImVec2 centre, float radius, ImVec2 (&outer)[5], ImVec2 (&inner)[5]) {
  const float innerRadius = radius * 0.45f;
  for (int i = 0; i < 5; ++i) {
    // -90 degrees is up when y runs down. Tips are 72 degrees apart and each notch follows its tip
    // by 36, so inner[i] lies between outer[i] and the next tip.
    const float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
    const float b = a + kPi / 5;
    outer[i] = {centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius};
    inner[i] = {centre.x + std::cos(b) * innerRadius, centre.y + std::sin(b) * innerRadius};
  }
}

void fillStar(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour) {
  ImVec2 outer[5], inner[5];
  starPoints(centre, radius, outer, inner);
  list.AddConvexPolyFilled(inner, 5, colour);
  // Point i stands on the pentagon's edge from the previous notch to inner[i]. Adding 4 modulo 5
  // steps back without a negative index: point 0 uses inner[4].
  for (int i = 0; i < 5; ++i) list.AddTriangleFilled(inner[(i + 4) % 5], outer[i], inner[i], colour);
}

void strokeStar(ImDrawList& list, ImVec2 centre, float radius, ImU32 colour, float thickness) {
  ImVec2 outer[5], inner[5];
  starPoints(centre, radius, outer, inner);
  ImVec2 path[10];
  for (int i = 0; i < 5; ++i) {
    path[2 * i] = outer[i];
    path[2 * i + 1] = inner[i];
  }
  list.AddPolyline(path, 10, colour, ImDrawFlags_Closed, thickness);
}

// Within a glyph, ink must come before hole: a hole shape looks like an opening only when it
// covers ink already in the list.
void paintIcon(const IconBox& b, SpriteIcon icon) {
  switch (icon) {
    case SpriteIcon::None: break;
    case SpriteIcon::Play: b.triangle(-0.28f, -0.4f, 0.42f, 0.0f, -0.28f, 0.4f, b.ink); break;
    case SpriteIcon::Pause:
      b.rect(-0.32f, -0.4f, -0.08f, 0.4f, b.ink, 0.05f);
      b.rect(0.08f, -0.4f, 0.32f, 0.4f, b.ink, 0.05f);
      break;
    case SpriteIcon::House:
      b.triangle(-0.5f, -0.02f, 0.0f, -0.46f, 0.5f, -0.02f, b.ink);
      b.rect(-0.34f, -0.06f, 0.34f, 0.42f, b.ink);
      b.rect(-0.1f, 0.12f, 0.1f, 0.42f, b.hole);
      break;
    case SpriteIcon::Retry: {
      // Three quarters of a circle, clockwise from the top, and an arrowhead at its end (at the left).
      const float r = b.len(0.32f);
      // Angles grow clockwise because y runs down. The arc starts 0.25 radians past the top, runs
      // by the right and the bottom, and ends at the left heading up, the way the arrowhead
      // points.
      b.list.PathArcTo(b.centre, r, -kPi / 2 + 0.25f, kPi, 32);
      // Flag 0 leaves the path open; closing it would draw a chord across the gap. PathStroke also
      // empties the path for the next shape.
      b.list.PathStroke(b.ink, 0, b.len(0.13f));
      b.triangle(-0.32f - 0.18f, -0.02f, -0.32f + 0.18f, -0.02f, -0.32f, -0.24f, b.ink);
      break;
    }
    case SpriteIcon::Forward:
      b.rect(-0.42f, -0.1f, 0.08f, 0.1f, b.ink);
      b.triangle(0.02f, -0.36f, 0.44f, 0.0f, 0.02f, 0.36f, b.ink);
      break;
    case SpriteIcon::Check: {
      const ImVec2 points[3] = {b.at(-0.36f, 0.02f), b.at(-0.1f, 0.28f), b.at(0.38f, -0.28f)};
      b.list.AddPolyline(points, 3, b.ink, 0, b.len(0.14f));
      break;
    }
    case SpriteIcon::Info:
      b.list.AddCircleFilled(b.at(0.0f, -0.3f), b.len(0.1f), b.ink, 20);
      b.rect(-0.08f, -0.1f, 0.08f, 0.42f, b.ink, 0.03f);
      break;
    case SpriteIcon::CarDoor: {
      const ImVec2 door[5] = {b.at(-0.42f, 0.42f), b.at(0.4f, 0.42f), b.at(0.4f, -0.42f), b.at(-0.08f, -0.42f),
                              b.at(-0.42f, -0.08f)};
      b.list.AddConvexPolyFilled(door, 5, b.ink);
      const ImVec2 window[4] = {b.at(-0.26f, -0.12f), b.at(-0.02f, -0.32f), b.at(0.28f, -0.32f), b.at(0.28f, -0.12f)};
      b.list.AddConvexPolyFilled(window, 4, b.hole);
      b.rect(0.06f, 0.04f, 0.26f, 0.12f, b.hole, 0.03f);
      break;
    }
    case SpriteIcon::Heart:
      b.list.AddCircleFilled(b.at(-0.2f, -0.14f), b.len(0.23f), b.ink, 24);
      b.list.AddCircleFilled(b.at(0.2f, -0.14f), b.len(0.23f), b.ink, 24);
      // The top corners at 0.425 nearly meet the lobes' widest reach, 0.2 + 0.23 = 0.43, so the
      // sides run on from the circles.
      b.triangle(-0.425f, -0.06f, 0.425f, -0.06f, 0.0f, 0.42f, b.ink);
      break;
    case SpriteIcon::Film:
      b.rect(-0.46f, -0.32f, 0.46f, 0.32f, b.ink, 0.04f);
      for (int i = 0; i < 5; ++i) {
        // Hole centres run from -0.36 to 0.36; at 0.1 wide and 0.18 apart they leave 0.08 of ink
        // between neighbours.
        const float x = -0.36f + 0.18f * static_cast<float>(i);
        b.rect(x - 0.05f, -0.27f, x + 0.05f, -0.19f, b.hole);
        b.rect(x - 0.05f, 0.19f, x + 0.05f, 0.27f, b.hole);
      }
      b.triangle(-0.1f, -0.13f, 0.16f, 0.0f, -0.1f, 0.13f, b.hole);
      break;
    case SpriteIcon::Clock:
      b.list.AddCircle(b.centre, b.len(0.4f), b.ink, 32, b.len(0.1f));
      b.list.AddLine(b.centre, b.at(0.0f, -0.26f), b.ink, b.len(0.08f));
      b.list.AddLine(b.centre, b.at(0.2f, 0.0f), b.ink, b.len(0.08f));
      break;
    case SpriteIcon::Star: fillStar(b.list, b.centre, b.len(0.5f), b.ink); break;
    case SpriteIcon::Dot: b.list.AddCircleFilled(b.centre, b.len(0.5f), b.ink, 32); break;
    case SpriteIcon::Lock:
      // From pi to 2 pi the arc passes over the top, forming the shackle; the two bars carry its
      // ends down into the body.
      b.list.PathArcTo(b.at(0.0f, -0.14f), b.len(0.2f), kPi, 2 * kPi, 20);
      b.list.PathStroke(b.ink, 0, b.len(0.1f));
      b.rect(-0.2f, -0.16f, -0.1f, 0.0f, b.ink);
      b.rect(0.1f, -0.16f, 0.2f, 0.0f, b.ink);
      b.rect(-0.34f, -0.02f, 0.34f, 0.44f, b.ink, 0.06f);
      b.list.AddCircleFilled(b.at(0.0f, 0.16f), b.len(0.07f), b.hole, 16);
      b.rect(-0.03f, 0.18f, 0.03f, 0.3f, b.hole);
      break;
    case SpriteIcon::Speaker: {
      b.rect(-0.44f, -0.14f, -0.24f, 0.14f, b.ink, 0.02f);
      const ImVec2 cone[4] = {b.at(-0.26f, -0.14f), b.at(0.02f, -0.38f), b.at(0.02f, 0.38f), b.at(-0.26f, 0.14f)};
      b.list.AddConvexPolyFilled(cone, 4, b.ink);
      // Each arc must be stroked before the next begins, or both would join into one path.
      for (float r : {0.2f, 0.36f}) {
        b.list.PathArcTo(b.at(0.02f, 0.0f), b.len(r), -0.8f, 0.8f, 16);
        b.list.PathStroke(b.ink, 0, b.len(0.07f));
      }
      break;
    }
    case SpriteIcon::Note:
      b.list.AddCircleFilled(b.at(-0.24f, 0.28f), b.len(0.14f), b.ink, 20);
      b.list.AddCircleFilled(b.at(0.24f, 0.2f), b.len(0.14f), b.ink, 20);
      b.rect(-0.14f, -0.36f, -0.06f, 0.28f, b.ink);
      b.rect(0.34f, -0.44f, 0.42f, 0.2f, b.ink);
      {
        const ImVec2 beam[4] = {b.at(-0.14f, -0.36f), b.at(0.42f, -0.44f), b.at(0.42f, -0.28f), b.at(-0.14f, -0.2f)};
        b.list.AddConvexPolyFilled(beam, 4, b.ink);
      }
      break;
    case SpriteIcon::Slash: b.list.AddLine(b.at(-0.42f, -0.42f), b.at(0.42f, 0.42f), b.ink, b.len(0.12f)); break;
    case SpriteIcon::Cross:
      b.list.AddLine(b.at(-0.32f, -0.32f), b.at(0.32f, 0.32f), b.ink, b.len(0.14f));
      b.list.AddLine(b.at(-0.32f, 0.32f), b.at(0.32f, -0.32f), b.ink, b.len(0.14f));
      break;
    case SpriteIcon::Grid:
      // Cells 0.32 wide span -0.38 to -0.06 and 0.06 to 0.38, leaving a centred gap of 0.12.
      for (float x : {-0.38f, 0.06f})
        for (float y : {-0.38f, 0.06f}) b.rect(x, y, x + 0.32f, y + 0.32f, b.ink, 0.06f);
      break;
    case SpriteIcon::Shield: {
      const ImVec2 body[6] = {b.at(-0.36f, -0.32f), b.at(0.0f, -0.44f), b.at(0.36f, -0.32f),
                              b.at(0.36f, 0.04f),   b.at(0.0f, 0.44f),  b.at(-0.36f, 0.04f)};
      b.list.AddConvexPolyFilled(body, 6, b.ink);
      const ImVec2 tick[3] = {b.at(-0.16f, 0.0f), b.at(-0.03f, 0.13f), b.at(0.18f, -0.12f)};
      b.list.AddPolyline(tick, 3, b.hole, 0, b.len(0.08f));
      break;
    }
    case SpriteIcon::Power:
      // Runs clockwise from 0.55 radians past the top to 0.55 short of it, leaving a 1.1 radian
      // gap for the bar.
      b.list.PathArcTo(b.centre, b.len(0.32f), -kPi / 2 + 0.55f, 3 * kPi / 2 - 0.55f, 28);
      b.list.PathStroke(b.ink, 0, b.len(0.1f));
      b.rect(-0.05f, -0.46f, 0.05f, -0.04f, b.ink, 0.03f);
      break;
    case SpriteIcon::Back:
      b.rect(-0.08f, -0.1f, 0.42f, 0.1f, b.ink);
      b.triangle(-0.02f, -0.36f, -0.44f, 0.0f, -0.02f, 0.36f, b.ink);
      break;
    case SpriteIcon::Down:  // y runs down here
      b.rect(-0.13f, -0.46f, 0.13f, 0.04f, b.ink);
      b.triangle(-0.4f, -0.02f, 0.4f, -0.02f, 0.0f, 0.46f, b.ink);
      break;
  }
}

}  // namespace

unsigned int packedColor(const Color& c, float alpha) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

void paintSprite(ImDrawList& list, const SpriteRecipe& sprite, const ImVec2& topLeft, const ImVec2& bottomRight,
                 const Color& tint) {
  const float w = bottomRight.x - topLeft.x, h = bottomRight.y - topLeft.y;
  if (w <= 0.0f || h <= 0.0f) return;
  const float side = std::min(w, h);
  const ImVec2 centre((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2);
  const Color top = times(sprite.fill, tint);
  const Color bottom = times(sprite.fillBottom.value_or(sprite.fill), tint);

  // Taken before the body is added, so the gradient recolours the body's vertices alone. It must
  // also run before the border and icon are added, or they would be shaded too.
  const int firstVertex = list.VtxBuffer.Size;
  switch (sprite.kind) {
    case SpriteKind::Panel:
      list.AddRectFilled(topLeft, bottomRight, packedColor(top), sprite.radius * side);
      break;
    case SpriteKind::Circle: list.AddCircleFilled(centre, side / 2, packedColor(top), 48); break;
    case SpriteKind::Star: fillStar(list, centre, side / 2, packedColor(top)); break;
  }
  if (sprite.fillBottom)  // the gradient recolours the body's vertices, keeping their alpha
    ImGui::ShadeVertsLinearColorGradientKeepAlpha(&list, firstVertex, list.VtxBuffer.Size, ImVec2(centre.x, topLeft.y),
                                                  ImVec2(centre.x, bottomRight.y), packedColor(top), packedColor(bottom));

  if (sprite.border && sprite.borderWidth > 0.0f) {
    const ImU32 border = packedColor(times(*sprite.border, tint));
    const float width = sprite.borderWidth * side;
    const float inset = width / 2;  // strokes are centred on their path: keep the border inside
    switch (sprite.kind) {
      case SpriteKind::Panel:
        // The path moves in by inset, so its corner radius shrinks equally to stay concentric with
        // the fill: side 100, radius 0.2 and width 0.1 give inset 5 and radius 15.
        list.AddRect(ImVec2(topLeft.x + inset, topLeft.y + inset), ImVec2(bottomRight.x - inset, bottomRight.y - inset),
                     border, std::max(0.0f, sprite.radius * side - inset), 0, width);
        break;
      case SpriteKind::Circle: list.AddCircle(centre, side / 2 - inset, border, 48, width); break;
      case SpriteKind::Star: strokeStar(list, centre, side / 2 - inset, border, width); break;
    }
  }

  if (sprite.icon == SpriteIcon::None) return;
  const float iconSide = sprite.iconSize * side;
  // A left icon is centred in a square as tall as the sprite: in a 200 by 40 panel it sits 20 from
  // the left edge.
  const ImVec2 iconCentre =
      sprite.iconPlace == SpriteIconPlace::Left ? ImVec2(topLeft.x + h / 2, centre.y) : centre;
  // The icon is centred at half height, where this midpoint matches the gradient; without a second
  // fill both ends are equal and it is simply the fill.
  const Color middle = lerp(top, bottom, 0.5f);
  paintIcon({list, iconCentre, iconSide, packedColor(times(sprite.iconColor, tint)), packedColor(middle)}, sprite.icon);
}

}  // namespace hd
