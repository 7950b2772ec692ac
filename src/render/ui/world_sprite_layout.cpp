#include "render/ui/world_sprite_layout.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/matrix.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/view/world_sprite.h"

namespace hd {
namespace {

// Clip w at or below this is on the camera's plane or behind it.
constexpr float kBehind = 1e-4f;

}  // namespace

std::vector<WorldSpriteDraw> layOutWorldSprites(const Engine& engine, const glm::mat4& view, const glm::mat4& projection,
                                                float width, float height, float scale) {
  std::vector<WorldSpriteDraw> drawn;
  if (width <= 0.0f || height <= 0.0f) return drawn;
  const glm::mat4 vp = projection * view;
  const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
  // The camera's right and up in the world (the view's rows are unit length).
  const glm::vec3 cameraRight = glm::normalize(glm::vec3(glm::row(view, 0)));
  const glm::vec3 cameraUp = glm::normalize(glm::vec3(glm::row(view, 1)));
  // A sprite one unit across at view depth w is this many pixels across (the projection's y scale).
  const float pixelsPerUnitAtDepth1 = glm::length(glm::vec3(glm::row(vp, 1))) * height / 2;
  const float largest = kWorldSpriteMaxSize * scale;
  for (const Ref<WorldSprite>& sprite : engine.findComponents<WorldSprite>()) {
    if (!sprite->enabled()) continue;
    const glm::mat4 model = sprite->object().transform().localToWorld();
    const glm::vec3 center(model[3]);
    const glm::vec4 clip = vp * model[3];
    if (clip.w <= kBehind) continue;
    const float across = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])));
    const float size = across * pixelsPerUnitAtDepth1 / clip.w;
    WorldSpriteDraw d{center, {}, {}, size, sprite->sprite, sprite->color, sprite->text};
    if (sprite->text.empty()) {
      const float shrink = size > largest ? largest / size : 1.0f;
      d.pixels = size * shrink;
      d.right = cameraRight * (across * shrink / 2);
      d.up = cameraUp * (across * shrink / 2);
    } else {
      // Read from the side its -z faces: seen from behind, the board it is painted on hides it.
      if (glm::dot(eye - center, glm::vec3(model[2])) >= 0.0f) continue;
      d.right = glm::vec3(model[0]) / 2.0f;
      d.up = glm::vec3(model[1]) / 2.0f;
    }
    // A label reaches about half its height per letter either side of its centre.
    const glm::vec2 at = (glm::vec2(clip.x, clip.y) / clip.w + 1.0f) * glm::vec2(width, height) / 2.0f;
    const float reach = std::max(d.pixels, d.pixels * 0.5f * static_cast<float>(sprite->text.size()));
    if (at.x + reach < 0 || at.x - reach > width || at.y + d.pixels < 0 || at.y - d.pixels > height) continue;
    drawn.push_back(std::move(d));
  }
  return drawn;
}

}  // namespace hd
