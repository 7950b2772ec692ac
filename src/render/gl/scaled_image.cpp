#include "render/gl/scaled_image.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "render/gl/color_texture.h"
#include "render/gl/gl.h"
#include "render/gl/shader_program.h"

namespace hd {
namespace {

// Two triangles (a strip) over the whole frame, corners from the vertex number alone, each pixel the
// filtered look of the smaller image at its place. A software renderer fills an axis-aligned rectangle
// of a plain texture copy by a faster path than a triangle clipped at the frame's edges.
constexpr const char* kVertexShader = R"(
out vec2 at;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  at = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(
in vec2 at;
uniform sampler2D image;
out vec4 fragment;
void main() { fragment = texture(image, at); }
)";

}  // namespace

ScaledImage::ScaledImage() {
  std::string error;  // a driver that cannot build it draws the frame at full size
  program_ = linkShaderProgram("#version 330 core\n", kVertexShader, kFragmentShader, error);
  if (program_) {
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "image"), 0);
    glUseProgram(0);
  }
  glGenVertexArrays(1, &vao_);  // the triangle has no attributes, but a core context draws with one bound
}

ScaledImage::~ScaledImage() {
  release();
  glDeleteVertexArrays(1, &vao_);
  if (program_) glDeleteProgram(program_);
}

void ScaledImage::release() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &color_);
  glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  imageWidth_ = imageHeight_ = 0;
}

void ScaledImage::begin(int width, int height, float scale, int& drawWidth, int& drawHeight) {
  frameWidth_ = width;
  frameHeight_ = height;
  const float s = std::clamp(std::isfinite(scale) ? scale : 1.0f, 0.25f, 1.0f);
  drawWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * s)));
  drawHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * s)));
  scaled_ = program_ != 0 && (drawWidth < width || drawHeight < height);
  if (!scaled_) {
    drawWidth = width;
    drawHeight = height;
    return;
  }
  if (drawWidth != imageWidth_ || drawHeight != imageHeight_) {
    GLint frame = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frame);
    release();
    imageWidth_ = drawWidth;
    imageHeight_ = drawHeight;
    color_ = makeColorTexture(drawWidth, drawHeight, true);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, drawWidth, drawHeight);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // The driver will not draw into it: the frame is drawn at full size, into the framebuffer bound before.
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(frame));
      release();
      scaled_ = false;
      drawWidth = width;
      drawHeight = height;
      return;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void ScaledImage::finish() {
  if (!scaled_) return;
  scaled_ = false;
  glViewport(0, 0, frameWidth_, frameHeight_);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, color_);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

}  // namespace hd
