// Draws a FrameScene into the bound framebuffer with OpenGL 3.3: the sky colour, then every shape lit
// by one directional light (lambert plus ambient) and faded into the sky with distance. Needs a current
// OpenGL context for its whole life.
#pragma once

#include <array>
#include <string>

#include "platform/color.h"
#include "render/frame_scene.h"

namespace hd {

/// The clear colour, also what distant shapes fade into.
inline constexpr Color kSkyColor{0.53f, 0.72f, 0.92f, 1.0f};
/// Share of a shape's colour lit whatever the sun does.
inline constexpr float kAmbient = 0.35f;
/// Fog starts at this share of the camera's far clip and is full at the far clip.
inline constexpr float kFogStart = 0.4f;

class ShapeRenderer {
 public:
  ShapeRenderer();
  ~ShapeRenderer();
  ShapeRenderer(const ShapeRenderer&) = delete;
  ShapeRenderer& operator=(const ShapeRenderer&) = delete;

  /// False when the shaders did not build; `error()` says why.
  bool ok() const { return program_ != 0; }
  const std::string& error() const { return error_; }

  /// Clears the bound framebuffer's `width` × `height` pixels to the sky and draws `scene` in them.
  void draw(const FrameScene& scene, int width, int height);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  unsigned program_ = 0;
  std::array<Mesh, 4> meshes_{};
  std::string error_;
  // Uniform locations.
  int model_ = -1, normalMatrix_ = -1, viewProjection_ = -1, color_ = -1, lightDirection_ = -1,
      lightColor_ = -1, ambient_ = -1, cameraPosition_ = -1, fogColor_ = -1, fogRange_ = -1;
};

}  // namespace hd
