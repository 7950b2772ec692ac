// The 3D image drawn at a share of the frame's pixels and stretched over the whole frame by one
// textured triangle (filtered), so that text and the rest of the UI can still be drawn over it at full
// resolution. Much of a software renderer's frame costs in proportion to its pixels: 60 % of each
// side is a little over a third of them. At a scale of 1 nothing is in between: the image is drawn
// straight into the frame. Needs a current OpenGL context for its whole life.
#pragma once

namespace hd {

class ScaledImage {
 public:
  ScaledImage();
  ~ScaledImage();
  ScaledImage(const ScaledImage&) = delete;
  ScaledImage& operator=(const ScaledImage&) = delete;

  /// False when its shaders did not build (then `begin` draws at full size).
  bool ok() const { return program_ != 0; }

  /// Starts the 3D image of a `width` × `height` frame at `scale` (clamped to 0.25..1) of each side:
  /// binds the smaller image and sets `drawWidth` × `drawHeight` to its size (the frame's own size and
  /// framebuffer at a scale of 1). Draw the 3D image after this, then bind the frame's framebuffer
  /// (best without depth: RenderTarget::bindForOverlay) and call `finish`.
  void begin(int width, int height, float scale, int& drawWidth, int& drawHeight);
  /// Stretches what was drawn since `begin` over the `width` × `height` framebuffer bound now.
  void finish();

 private:
  void release();

  unsigned program_ = 0, vao_ = 0;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  int imageWidth_ = 0, imageHeight_ = 0;
  int frameWidth_ = 0, frameHeight_ = 0;
  bool scaled_ = false;
};

}  // namespace hd
