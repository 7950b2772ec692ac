/*
 * Keeps a plain image texture and the framebuffers that draw into it, directly or through
 * multisampled storage. `resize` must come first, since it creates all of them; a frame is then
 * drawn, optionally overlaid, and resolved before `present` or `readPixels`, which read only the
 * plain image. When `samples_` is 0 the drawing and overlay framebuffers share that image's
 * texture, so resolving has nothing to copy.
 */
#include "render/gl/render_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "render/gl/color_texture.h"
#include "render/gl/gl.h"
#include "render/gl/gl_driver.h"

namespace hd {
namespace {

constexpr int kWantedSamples = 4;

// Zero `samples` gives ordinary storage. The new renderbuffer stays bound, and the caller owns it.
unsigned makeRenderbuffer(GLenum format, int samples, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  if (samples > 0)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return rb;
}

// A `depth` of 0 leaves the framebuffer without a depth attachment. The new framebuffer stays
// bound, which is why `resize` unbinds at the end.
unsigned makeFramebuffer(GLenum colorKind, unsigned color, unsigned depth) {
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  if (colorKind == GL_TEXTURE_2D)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  else
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  return fbo;
}

}  // namespace

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
  // Without samples the overlay name is a copy of the image's, so it is deleted once, through
  // `imageFbo_`. OpenGL ignores names of 0, so this also works before the first `resize` and, as
  // the names are zeroed below, when repeated.
  if (overlayFbo_ != imageFbo_) glDeleteFramebuffers(1, &overlayFbo_);
  glDeleteFramebuffers(1, &imageFbo_);
  glDeleteFramebuffers(1, &drawFbo_);
  glDeleteRenderbuffers(1, &drawColor_);
  glDeleteRenderbuffers(1, &drawDepth_);
  glDeleteTextures(1, &image_);
  drawFbo_ = overlayFbo_ = imageFbo_ = drawColor_ = drawDepth_ = image_ = 0;
}

void RenderTarget::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The same size keeps the existing image and its contents, so calling this every frame costs
  // nothing. The sizes start at 0 and the clamped ones are at least 1, so the first call always
  // allocates.
  if (width == width_ && height == height_) return;
  release();
  width_ = width;
  height_ = height;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Mesa's software renderers shade every sample of a multisampled image on the CPU: there 4 samples
  // cost more than the rest of the frame together, so their frames are drawn with one.
  samples_ = softwareRenderer() ? 0 : std::min(kWantedSamples, static_cast<int>(maxSamples));
  // A single sample would gain nothing over the plain image, so it takes the path without a
  // resolve.
  if (samples_ < 2) samples_ = 0;

  image_ = makeColorTexture(width, height, false);
  imageFbo_ = makeFramebuffer(GL_TEXTURE_2D, image_, 0);
  // Depth is made with the same sample count as the colour it is paired with; a framebuffer of
  // mixed counts would be incomplete.
  drawDepth_ = makeRenderbuffer(GL_DEPTH_COMPONENT24, samples_, width, height);
  if (samples_ > 0) {
    drawColor_ = makeRenderbuffer(GL_RGBA8, samples_, width, height);
    drawFbo_ = makeFramebuffer(GL_RENDERBUFFER, drawColor_, drawDepth_);
    overlayFbo_ = makeFramebuffer(GL_RENDERBUFFER, drawColor_, 0);
  } else {
    // Without samples the drawing is the image already: there is nothing to resolve.
    drawFbo_ = makeFramebuffer(GL_TEXTURE_2D, image_, drawDepth_);
    overlayFbo_ = imageFbo_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bindForDrawing() { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

void RenderTarget::bindForOverlay() { glBindFramebuffer(GL_FRAMEBUFFER, overlayFbo_); }

void RenderTarget::resolve() {
  if (samples_ == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, imageFbo_);
  // A multisampled source must be copied between rectangles of equal size, so any scaling waits
  // until `present`.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::flush() const { glFlush(); }

void RenderTarget::present(int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, imageFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  const bool sameSize = width == width_ && height == height_;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> RenderTarget::readPixels() const {
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, imageFbo_);
  // Tells OpenGL to write rows without padding, matching `row`; the setting stays changed in the
  // context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  std::vector<uint8_t> topDown(bottomUp.size());
  // OpenGL returns the bottom row first, so the rows are copied in reverse: at a height of 3,
  // output row 0 comes from input row 2.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
  return topDown;
}

}  // namespace hd
