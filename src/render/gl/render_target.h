// The image a frame is drawn into: a multisampled framebuffer (4 samples when the driver has them and
// is not a software renderer, which would spend more on them than on the rest of the frame),
// resolved into a plain one that is shown in the window and read for screenshots. Drawing off-screen
// keeps a screenshot exactly the size asked for, whatever the window is, and keeps the last image for
// a frame that shows the previous one again. What is drawn over the 3D image without depth (the
// stretched image of a render scale, the UI) goes through a framebuffer of the colour alone. Needs a
// current OpenGL context for its whole life.
#pragma once

#include <cstdint>
#include <vector>

namespace hd {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  /// Makes the target `width` × `height` (at least 1 × 1); the image is lost when the size changes.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  /// Samples per pixel of the drawing framebuffer: 4, or fewer when the driver has fewer (0: none; always
  /// none on Mesa's software renderers, llvmpipe and softpipe).
  int samples() const { return samples_; }

  /// Binds the drawing framebuffer: draw the frame after this.
  void bindForDrawing();
  /// Binds the drawing framebuffer's colour without its depth, for what is drawn over the 3D image
  /// without a depth test (a stretched image, the UI): without depth in the framebuffer a software
  /// renderer fills such plain copies by a path several times faster than its shaders.
  void bindForOverlay();
  /// Resolves what was drawn into the plain image (nothing to do without samples: the drawing
  /// framebuffer is the image then).
  void resolve();
  /// Copies the resolved image to the window's framebuffer of `width` × `height`, scaled to fit.
  void present(int width, int height) const;
  /// Ends a frame that is drawn but not shown (a screenshot run): without a swap the driver never
  /// hears that the frame is over, and a software driver keeps every such frame's buffers.
  void flush() const;
  /// The resolved image as RGBA bytes, top row first.
  std::vector<uint8_t> readPixels() const;

 private:
  void release();

  int width_ = 0, height_ = 0, samples_ = 0;
  unsigned drawFbo_ = 0, drawColor_ = 0, drawDepth_ = 0;  // drawColor_: multisampled only
  unsigned overlayFbo_ = 0;                               // the drawing colour alone
  unsigned imageFbo_ = 0, image_ = 0;                     // the plain image (a texture)
};

}  // namespace hd
