/*
 * Streams a sprite mesh to the GPU and draws it with one call per batch. The constructor builds
 * the program, buffers and vertex layout once; `draw` refills both buffers, sets its blending and
 * depth state and resets most of it afterwards. A zero `program_` marks a failed build, after
 * which `draw` and the destructor do nothing.
 */
#include "render/gl/world_sprite_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "render/gl/gl.h"
#include "render/gl/shader_program.h"

namespace hd {
namespace {

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 viewProjection;
out vec2 at;
out vec4 tint;
void main() {
  at = uv;
  tint = color;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

// The colours are the UI's, sRGB as the 3D image holds them: drawn as they are, as the UI draws.
constexpr const char* kFragmentShader = R"(
in vec2 at;
in vec4 tint;
uniform sampler2D atlas;
out vec4 fragment;
void main() { fragment = tint * texture(atlas, at); }
)";

}  // namespace

WorldSpritePass::WorldSpritePass() {
  std::string error;  // a driver that cannot build it draws the world without its sprites
  program_ = linkShaderProgram("#version 330 core\n", kVertexShader, kFragmentShader, error);
  if (!program_) return;
  glUseProgram(program_);
  // Texture unit 0 is the one `draw` binds to; the program remembers the value, so setting it once
  // is enough.
  glUniform1i(glGetUniformLocation(program_, "atlas"), 0);
  viewProjectionAt_ = glGetUniformLocation(program_, "viewProjection");
  glUseProgram(0);
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The vertex array records this binding, so binding `vao_` in `draw` brings the index buffer
  // along. It does not record the GL_ARRAY_BUFFER binding, which `draw` therefore makes again
  // before uploading.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  constexpr GLsizei stride = sizeof(WorldSpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldSpriteVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(WorldSpriteVertex, u)));
  glEnableVertexAttribArray(2);
  // Normalized: bytes 0-255 reach the shader as 0-1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(WorldSpriteVertex, rgba)));
  glBindVertexArray(0);
}

WorldSpritePass::~WorldSpritePass() {
  if (!program_) return;
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void WorldSpritePass::draw(const WorldSpriteMesh& mesh, const glm::mat4& viewProjection, int width, int height) {
  if (!program_ || mesh.empty() || width <= 0 || height <= 0) return;
  glViewport(0, 0, width, height);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // Replaces the whole buffer, so the mesh may change size from one call to the next.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(WorldSpriteVertex)),
               mesh.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Without depth writes overlapping sprites blend in the order of the batches and their indices
  // instead of hiding one another.
  glDepthMask(GL_FALSE);
  // Sprites show from both sides, whatever their winding.
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has factors of its own so that an opaque image stays opaque: alpha 0.5 over 1 gives 0.5
  // + 1 × 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  for (const WorldSpriteBatch& b : mesh.batches) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    // With an index buffer bound the last argument is a byte offset: `first` = 6 starts at byte
    // 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::size_t>(b.first) * sizeof(std::uint32_t)));
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  // Depth writes must come back on, since glClear obeys the mask too and would leave the depth
  // buffer uncleared.
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace hd
