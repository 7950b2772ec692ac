// Draws a FrameScene into the bound framebuffer with OpenGL 3.3: every shape lit by the sun (lambert,
// the sky's ambient light and a fill) and by the view's few point lights, shadowed by the shapes
// between it and the sun (a shadow map, softened by filtering except on a software renderer) and faded
// into the horizon with distance; then the sky (a gradient, the sun and its glow) behind them, then
// see-through shapes blended over it all. Light adds up linearly and is written as sRGB. Shapes are
// drawn instanced, one draw call per unit mesh and pass (two for a mesh some shapes mirror), closed
// meshes without the faces turned away, spheres and cylinders far away and in the shadow maps with
// their coarse meshes. Needs a current OpenGL context for its whole life.
#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "render/gl/frame_scene.h"
#include "render/gl/point_lights.h"
#include "render/gl/shadow_view.h"
#include "render/gl/still_shadow_cache.h"

namespace hd {

/// Share of the sky's light (sky.h) a shape gets whatever the sun does.
inline constexpr float kAmbient = 0.45f;
/// What a directional light's colour × intensity is multiplied by on the faces it shines on: in linear
/// light a mid grey under the sun at intensity 1 then reads as bright as it looks outdoors.
inline constexpr float kSunStrength = 1.3f;
/// Share of the sun's light that reaches faces turned away from it, from the other side.
inline constexpr float kFillLight = 0.08f;
/// The sun's disc: its radius in units of the distance to it.
inline constexpr float kSunDiscSize = 0.03f;
/// Fog starts at this share of the camera's far clip and is full at the far clip.
inline constexpr float kFogStart = 0.4f;
/// Shadows reach this far from the camera (world units, along its view), fading out over the last tenth.
inline constexpr float kShadowDistance = 30.0f;
/// Share of the sun's light that still reaches a place in shadow (the sky's light around the sun).
inline constexpr float kShadowLight = 0.25f;
/// Within this distance along the view shadows come from a second, finer map of the near part.
inline constexpr float kShadowSplit = 8.0f;
/// Texels a side of each of the two shadow maps; a software renderer, which fills every texel of them
/// on the CPU (more texels than the screen has pixels), takes smaller maps.
inline constexpr int kShadowMapSize = 1024;
inline constexpr int kSoftwareShadowMapSize = 768;

/// Where a frame's 3D image went, for profiling: each part's seconds until the driver had finished it
/// (measured only when asked, since waiting for each part costs the overlap between them), and what
/// each pass drew.
struct RenderPassStats {
  double shadowSeconds = 0.0;  // the instances sorted and uploaded, both shadow maps drawn
  double opaqueSeconds = 0.0;  // the camera's opaque shapes
  double restSeconds = 0.0;    // the sky and the see-through shapes
  /// Per pass (the near shadow map, the far one, the camera's): instances, triangles and draw calls
  /// (of the far one, what it drew this frame: its moving casters alone while the still ones are kept).
  std::array<long, 3> instances{}, triangles{}, drawCalls{};
};

class ShapeRenderer {
 public:
  ShapeRenderer();
  ~ShapeRenderer();
  ShapeRenderer(const ShapeRenderer&) = delete;
  ShapeRenderer& operator=(const ShapeRenderer&) = delete;

  /// False when the shaders did not build; `error()` says why.
  bool ok() const { return program_ != 0; }
  const std::string& error() const { return error_; }
  /// Whether shapes cast shadows: false when the driver cannot make the shadow map (then there are
  /// none, and everything else is drawn as usual).
  bool shadows() const { return shadowFbo_ != 0; }

  /// Clears the bound framebuffer's `width` × `height` pixels to the sky and draws `scene` in them.
  /// The framebuffer bound on entry is bound again on return.
  void draw(const FrameScene& scene, int width, int height);
  /// The same, finishing each part on the driver (glFinish) and filling `stats`: slower, for profiling.
  void draw(const FrameScene& scene, int width, int height, RenderPassStats& stats);

 private:
  struct Mesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
  };
  /// Where a batch's instances are in the instance buffer: shapes of one mesh, mirrored or not.
  struct Batch {
    int first = 0, count = 0;
  };
  static constexpr size_t kBatches = 24;  // 6 meshes × (opaque, see-through) × (as built, mirrored)
  /// The passes: the near shadow map's, the far one's still casters, the camera's, the far one's
  /// moving casters (still_shadow_cache.h).
  static constexpr size_t kPasses = 4;
  static constexpr size_t kFarStillPass = 1;
  static constexpr size_t kCameraPass = 2;
  static constexpr size_t kFarMovingPass = 3;
  /// What a pass draws: what its view-projection may show whose largest side is at least
  /// `smallestSide` plus `smallestShare` of its distance from the camera.
  struct PassView {
    glm::mat4 viewProjection{1.0f};
    float smallestSide = 0.0f, smallestShare = 0.0f;
  };
  /// Fills the instance buffer with one run of instances per pass, of what its view may show (the
  /// casters only in the shadow passes), in batches (batchOf in the .cpp), nearest first.
  void uploadInstances(const FrameScene& scene, const std::array<PassView, kPasses>& views);
  /// Draws a pass's instances with the program in use, through a left-handed view (the camera's) or a
  /// right-handed one (the sun's).
  void drawInstances(size_t pass, bool leftHanded, bool seeThrough);
  void drawFrame(const FrameScene& scene, int width, int height, RenderPassStats* stats);
  void makeShadowMap();
  /// The map the far one's still casters are kept in; false when the driver cannot make it.
  bool makeStillMap();
  /// Fills both shadow maps for this frame's instances (the far one's still part kept when it can be).
  void drawShadowMaps(const ShadowView (&sun)[2], StillShadowUse stillUse);

  unsigned program_ = 0, depthProgram_ = 0, skyProgram_ = 0;
  std::array<Mesh, 6> meshes_{};
  Mesh dome_;  // the sky's
  unsigned instances_ = 0;  // the per-shape attributes: model matrix, normal matrix, colour
  std::vector<float> instanceData_;
  std::vector<uint32_t> order_;   // the shapes' draw order
  std::vector<float> distances_;  // from the camera
  std::vector<float> sizes_;      // each shape's largest side
  std::vector<UnitMesh> meshOf_;  // the mesh each shape is drawn with in the pass being filled
  size_t instanceBytes_ = 0;      // the instance buffer's size
  std::array<std::array<Batch, kBatches>, kPasses> batches_{};
  unsigned shadowFbo_ = 0, shadowMap_ = 0;
  int shadowMapSize_ = kShadowMapSize;
  std::vector<glm::mat4> previousModels_;  // each shape's model matrix the frame before
  std::vector<bool> still_;                // whether it is the same this frame
  uint64_t stillKey_ = 0;                  // of the far map's still part this frame
  StillShadowPlan stillPlan_;
  unsigned stillFbo_ = 0, stillMap_ = 0;   // the far map's still part, kept
  bool stillMapFailed_ = false;
  std::string error_;
  // Uniform locations.
  int viewProjection_ = -1, lightDirection_ = -1, lightColor_ = -1, ambient_ = -1, cameraPosition_ = -1,
      fogColor_ = -1, fogRange_ = -1, shadowMatrix_ = -1, shadowOn_ = -1, cameraForward_ = -1, shadowOffset_ = -1,
      shadowFade_ = -1, shadowSplit_ = -1, shadowLight_ = -1, shadowSampler_ = -1, depthViewProjection_ = -1,
      shadowTexel_ = -1, skyZenith_ = -1, skyHorizon_ = -1, fillShare_ = -1;
  int skyViewRotationProjection_ = -1, skyTowardsSun_ = -1, skySkyZenith_ = -1, skySkyHorizon_ = -1, skySunColor_ = -1,
      skySunDisc_ = -1;
};

}  // namespace hd
