/*
 * Builds one shader program and a vertex array for each unit mesh up front, then draws every shape
 * by setting its matrices and colour and drawing the shared mesh it names. The constructor reports
 * a failed build through error_ and leaves program_ at 0, which draw checks after clearing, so the
 * sky still appears. Uniforms that hold for the whole frame are set once before the loop over
 * shapes. Construction, drawing and destruction all make OpenGL calls on the same objects.
 */
#include "render/shape_renderer.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "render/gl.h"
#include "render/unit_meshes.h"

namespace hd {
namespace {

// Locations 0 and 1 must match the attribute pointers set up in the constructor, and the uniform
// names must match those looked up there. The world position is passed on for the fog distance.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 model;
uniform mat3 normalMatrix;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec3 worldPosition;
void main() {
  vec4 world = model * vec4(position, 1.0);
  worldPosition = world.xyz;
  worldNormal = normalMatrix * normal;
  gl_Position = viewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec3 worldNormal;
in vec3 worldPosition;
uniform vec4 color;
uniform vec3 lightDirection;
uniform vec3 lightColor;
uniform float ambient;
uniform vec3 cameraPosition;
uniform vec3 fogColor;
uniform vec2 fogRange;
out vec4 fragment;
void main() {
  vec3 n = normalize(worldNormal);
  float lambert = max(dot(n, -lightDirection), 0.0);
  // Sky above, ground below: faces turned up get more of the ambient light than faces turned down,
  // vertical ones exactly `ambient`; faces turned from the sun get a weak fill from the other side.
  float sky = ambient * (1.0 + 0.3 * n.y);
  float fill = 0.2 * max(dot(n, lightDirection), 0.0);
  vec3 lit = min(color.rgb * (vec3(sky + fill) + lambert * lightColor), vec3(1.0));
  float fog = clamp((distance(worldPosition, cameraPosition) - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
  fragment = vec4(mix(lit, fogColor, fog), 1.0);
}
)";

// Returns a shader the caller must delete, or 0 with `error` filled and nothing left to delete.
unsigned compile(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint done = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &done);
  if (!done) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShapeRenderer::ShapeRenderer() {
  const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error_);
  // Skipped after a failed vertex shader, so the first error is the one kept.
  const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error_) : 0;
  if (vs && fs) {
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
      program_ = program;
    } else {
      char log[1024] = {};
      glGetProgramInfoLog(program, sizeof log, nullptr, log);
      error_ = std::string("shader program: ") + log;
      glDeleteProgram(program);
    }
  }
  // Once attached to a living program, a shader is just marked for deletion and goes when the
  // program does.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  // The meshes keep their zero names here, which the destructor may still pass to OpenGL, since
  // deleting name 0 is ignored.
  if (!program_) return;

  auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
  model_ = at("model");
  normalMatrix_ = at("normalMatrix");
  viewProjection_ = at("viewProjection");
  color_ = at("color");
  lightDirection_ = at("lightDirection");
  lightColor_ = at("lightColor");
  ambient_ = at("ambient");
  cameraPosition_ = at("cameraPosition");
  fogColor_ = at("fogColor");
  fogRange_ = at("fogRange");

  // The enum value is the index into meshes_, so the kinds must stay within 0 to 3, and a fifth
  // needs a larger array.
  for (UnitMesh kind : {UnitMesh::Box, UnitMesh::Sphere, UnitMesh::Cylinder, UnitMesh::Plane}) {
    const MeshData data = buildUnitMesh(kind);
    Mesh& mesh = meshes_[static_cast<size_t>(kind)];
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.ibo);
    // The vertex array records this binding, so it must be made while mesh.vao is bound; draw then
    // binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // Each attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER at the time of the
    // call, so mesh.vbo must still be bound here.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    mesh.indexCount = static_cast<int>(data.indices.size());
  }
  glBindVertexArray(0);
}

ShapeRenderer::~ShapeRenderer() {
  for (Mesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.ibo);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  if (program_) glDeleteProgram(program_);
}

void ShapeRenderer::draw(const FrameScene& scene, int width, int height) {
  glViewport(0, 0, width, height);
  glClearColor(kSkyColor.r, kSkyColor.g, kSkyColor.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!program_ || !scene.hasCamera) return;

  glEnable(GL_DEPTH_TEST);
  // Both sides of a triangle are drawn, so a plane can be seen from below as well.
  glDisable(GL_CULL_FACE);
  glUseProgram(program_);
  const glm::mat4 viewProjection = scene.projection * scene.view;
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(lightDirection_, 1, glm::value_ptr(scene.lightDirection));
  // The shader has no uniform for intensity, so it is folded into the colour; the product may
  // exceed 1, and the shader caps the lit result.
  const glm::vec3 light = glm::vec3(scene.lightColor.r, scene.lightColor.g, scene.lightColor.b) * scene.lightIntensity;
  glUniform3fv(lightColor_, 1, glm::value_ptr(light));
  glUniform1f(ambient_, kAmbient);
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(scene.cameraPosition));
  glUniform3f(fogColor_, kSkyColor.r, kSkyColor.g, kSkyColor.b);
  // A far clip of 100 gives fog from 40 to 100, half strength at 70. The shader divides by the
  // width of this range, so farClip must not be 0.
  glUniform2f(fogRange_, scene.farClip * kFogStart, scene.farClip);

  for (const ShapeDraw& shape : scene.shapes) {
    const Mesh& mesh = meshes_[static_cast<size_t>(shape.mesh)];
    // The inverse transpose keeps normals upright on unevenly scaled shapes: stretched by 2 along
    // x, the normal (1, 1, 0) becomes (0.5, 1, 0), and the shader restores its length. A model
    // scaled to 0 along an axis has no inverse.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(shape.model)));
    glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(shape.model));
    glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(color_, shape.color.r, shape.color.g, shape.color.b, shape.color.a);
    glBindVertexArray(mesh.vao);
    // The null pointer is an offset of 0 into the index buffer held by the vertex array.
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
  glUseProgram(0);
}

}  // namespace hd
