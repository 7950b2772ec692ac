// Draws the world's sprites and labels (world_sprite_layout.h) into the 3D image: textured, tinted
// triangles at their places in the world, tested against the depth the shapes left (so a wall in front
// of a sign hides its name) without writing depth, blended over what is there, unlit and unfogged.
// Needs a current OpenGL context.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

namespace hd {

struct WorldSpriteVertex {
  float x, y, z;
  float u, v;
  /// Packed 8-bit RGBA (red in the lowest byte), as ImGui packs a colour.
  std::uint32_t rgba;
};

/// Triangles of one texture: `count` indices from `first`.
struct WorldSpriteBatch {
  unsigned texture = 0;
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

struct WorldSpriteMesh {
  std::vector<WorldSpriteVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<WorldSpriteBatch> batches;
  bool empty() const { return batches.empty(); }
};

class WorldSpritePass {
 public:
  WorldSpritePass();
  ~WorldSpritePass();
  WorldSpritePass(const WorldSpritePass&) = delete;
  WorldSpritePass& operator=(const WorldSpritePass&) = delete;

  /// Draws `mesh` seen through `viewProjection` on the bound framebuffer, `width` × `height` pixels (the
  /// 3D image's), leaving depth testing, blending and the program as the shape renderer expects them.
  void draw(const WorldSpriteMesh& mesh, const glm::mat4& viewProjection, int width, int height);

 private:
  unsigned program_ = 0;
  int viewProjectionAt_ = -1;
  unsigned vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
};

}  // namespace hd
