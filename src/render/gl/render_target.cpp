#include "render/gl/render_target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "render/gl/gl.h"
#include "render/gl/gl_driver.h"

namespace hd {
namespace {

constexpr int kWantedSamples = 4;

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

}  // namespace

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::release() {
  if (imageFbo_ != drawFbo_) glDeleteFramebuffers(1, &imageFbo_);
  glDeleteFramebuffers(1, &drawFbo_);
  glDeleteRenderbuffers(1, &drawColor_);
  glDeleteRenderbuffers(1, &drawDepth_);
  glDeleteRenderbuffers(1, &imageColor_);
  drawFbo_ = imageFbo_ = drawColor_ = drawDepth_ = imageColor_ = 0;
}

void RenderTarget::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  release();
  width_ = width;
  height_ = height;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Mesa's software renderers shade every sample of a multisampled image on the CPU: there 4 samples
  // cost more than the rest of the frame together, so their frames are drawn with one.
  samples_ = softwareRenderer() ? 0 : std::min(kWantedSamples, static_cast<int>(maxSamples));
  if (samples_ < 2) samples_ = 0;

  drawColor_ = makeRenderbuffer(GL_RGBA8, samples_, width, height);
  drawDepth_ = makeRenderbuffer(GL_DEPTH_COMPONENT24, samples_, width, height);
  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, drawColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawDepth_);

  // Without samples the drawing is the image already: there is nothing to resolve.
  if (samples_ > 0) {
    imageColor_ = makeRenderbuffer(GL_RGBA8, 0, width, height);
    glGenFramebuffers(1, &imageFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, imageFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, imageColor_);
  } else {
    imageFbo_ = drawFbo_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bindForDrawing() { glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_); }

void RenderTarget::resolve() {
  if (imageFbo_ == drawFbo_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, imageFbo_);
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
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  std::vector<uint8_t> topDown(bottomUp.size());
  for (int y = 0; y < height_; ++y)
    std::memcpy(&topDown[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
  return topDown;
}

}  // namespace hd
