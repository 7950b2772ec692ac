#include "render/gl/shape_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "render/gl/gl.h"
#include "render/gl/gl_driver.h"
#include "render/gl/mesh_detail.h"
#include "render/gl/shader_program.h"
#include "render/gl/shadow_view.h"
#include "render/gl/sky.h"
#include "render/gl/srgb.h"
#include "render/gl/view_culling.h"
#include "render/gl/unit_meshes.h"

namespace hd {
namespace {

// Per shape (instanced): its model matrix at locations 2-5, its normal matrix at 6-8, its colour at 9
// (sRGB made linear; its fourth float is the alpha, plus 2 for a lamp's own glow). Light is added up in
// linear terms and the sum encoded to sRGB for the screen. The sun, the sky and the fill light are
// worked out per vertex: the sun is directional, so on the flat faces of boxes, planes and cylinders
// that is exact, and spheres are finely enough divided. Per pixel are the shadow lookup, the few point
// lights of the view (they fall off with distance, which vertices cannot follow on a floor), the fog
// (by depth along the view, which the interpolation gets exactly) and the encoding.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;
layout(location = 6) in mat3 normalMatrix;
layout(location = 9) in vec4 color;
layout(location = 10) in vec4 lampAt;     // the shape's lamp: where it is, and 1 / range^2
layout(location = 11) in vec3 lampColor;  // its light (none: no lamp reaches the shape)
uniform mat4 viewProjection;
uniform mat4 shadowMatrix[2];
uniform vec3 lightDirection;
uniform vec3 lightColor;
uniform vec3 skyZenith;
uniform vec3 skyHorizon;
uniform float ambient;
uniform float fillShare;
uniform vec3 cameraPosition;
uniform vec3 cameraForward;
uniform vec2 shadowOffset;
out vec3 shaded;      // what the sky and the fill light give
out vec3 sunlit;      // what the sun adds where it reaches
flat out vec3 lampLight;    // the shape's lamp's light times its colour (none on a lamp)
flat out float lampReach;   // 1 / the lamp's range^2
flat out float alpha;
out vec3 towardsLamp;       // from the point to its lamp: linear in the point, so interpolated exactly
out float lampFacing;       // the face's normal . towardsLamp: the same on a flat face
out vec3 nearShadow;  // where the point is in each shadow map
out vec3 farShadow;
out float viewDepth;
void main() {
  vec4 world = model * vec4(position, 1.0);
  vec3 n = normalize(normalMatrix * normal);
  float lambert = max(dot(n, -lightDirection), 0.0);
  // The sky's light: paler towards the horizon's colour on faces turned down, more of the zenith's on
  // faces turned up; faces turned from the sun get a weak fill from the other side (so shaded walls
  // still read as their colour).
  vec3 sky = ambient * mix(skyHorizon, skyZenith, 0.2 + 0.2 * n.y) * (1.0 + 0.3 * n.y);
  vec3 fill = fillShare * max(dot(n, lightDirection), 0.0) * lightColor;
  bool glow = color.a > 1.5;  // a lamp: its own colour, whatever light falls on it
  shaded = glow ? color.rgb : color.rgb * (sky + fill);
  sunlit = glow ? vec3(0.0) : color.rgb * lambert * lightColor;
  alpha = glow ? color.a - 2.0 : color.a;
  lampLight = glow ? vec3(0.0) : lampColor * color.rgb;
  lampReach = lampAt.w;
  towardsLamp = lampAt.xyz - world.xyz;
  lampFacing = dot(n, towardsLamp);
  // Looked up a little off the surface, on its side towards the sun, so that a surface never shadows
  // itself (acne) and contacts stay shadowed (no gap under what stands on it).
  // Further where the sun grazes the surface, where a texel of the map spans more of its depth.
  vec3 towardsSun = dot(n, lightDirection) > 0.0 ? -n : n;
  vec3 offset = towardsSun * (0.5 + 1.5 * (1.0 - abs(dot(n, lightDirection))));
  nearShadow = (shadowMatrix[0] * vec4(world.xyz + offset * shadowOffset.x, 1.0)).xyz;
  farShadow = (shadowMatrix[1] * vec4(world.xyz + offset * shadowOffset.y, 1.0)).xyz;
  viewDepth = dot(world.xyz - cameraPosition, cameraForward);
  gl_Position = viewProjection * world;
}
)";

constexpr const char* kFragmentShader = R"(
in vec3 shaded;
in vec3 sunlit;
flat in vec3 lampLight;
flat in float lampReach;
flat in float alpha;
in vec3 towardsLamp;
in float lampFacing;
in vec3 nearShadow;
in vec3 farShadow;
in float viewDepth;
uniform vec3 fogColor;
uniform vec2 fogRange;
uniform sampler2DShadow shadowMap;
uniform bool shadowOn;
uniform float shadowSplit;
uniform float shadowLight;
uniform vec2 shadowFade;
uniform vec2 shadowTexel;
out vec4 fragment;
// How much of the sun reaches this point: a look at the shadow map of its distance (filtered, it
// compares 2 x 2 texels, so edges blur over a texel; with SOFT_SHADOWS four such looks around the
// point blur them over about three; a software renderer compares one texel), kShadowLight of it in
// full shadow, fading to full sun towards the end of the shadow distance; outside the maps is sun.
float sunlight() {
  if (!shadowOn) return 1.0;
  float fade = clamp((viewDepth - shadowFade.x) / (shadowFade.y - shadowFade.x), 0.0, 1.0);
  vec3 at = viewDepth < shadowSplit ? nearShadow : farShadow;
  float z = min(at.z, 1.0);
#ifdef SOFT_SHADOWS
  float lit = 0.25 * (texture(shadowMap, vec3(at.xy + vec2(-shadowTexel.x, -shadowTexel.y), z)) +
                      texture(shadowMap, vec3(at.xy + vec2(shadowTexel.x, -shadowTexel.y), z)) +
                      texture(shadowMap, vec3(at.xy + vec2(-shadowTexel.x, shadowTexel.y), z)) +
                      texture(shadowMap, vec3(at.xy + vec2(shadowTexel.x, shadowTexel.y), z)));
#else
  float lit = texture(shadowMap, vec3(at.xy, z));
#endif
  return mix(mix(shadowLight, 1.0, lit), 1.0, fade);
}
// The shape's lamp: it falls off smoothly to nothing at its range ((1 - d^2 / r^2)^2) and lights what
// faces it (by the cosine: the normal . the way to it, over the distance).
vec3 lamplight() {
  float d2 = dot(towardsLamp, towardsLamp);
  float k = clamp(1.0 - d2 * lampReach, 0.0, 1.0);
  return lampLight * (k * k * max(lampFacing, 0.0) * inversesqrt(max(d2, 1e-6)));
}
// Linear light to sRGB. Above the curve's linear foot a sum of square, fourth and eighth roots
// (fitted to 1.055 x^(1/2.4) - 0.055, within 0.02 of an 8-bit step) stands for the power, which costs a
// software renderer several times as much per pixel.
vec3 toSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  vec3 r2 = sqrt(c), r4 = sqrt(r2), r8 = sqrt(r4);
  vec3 curve = 0.64454286 * r2 + 0.70997065 * r4 - 0.33606342 * r8 - 0.01848129 * c;
  return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}
void main() {
  vec3 lit = shaded + sunlit * sunlight() + lamplight();
  float fog = clamp((viewDepth - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
  fragment = vec4(toSrgb(mix(lit, fogColor, fog)), alpha);
}
)";

// The sky: the unit sphere around the camera (only its turn, not its place, counts), at the far end of
// depth so that it fills only what no shape covers; drawn after the opaque shapes, so each sky pixel is
// shaded once. The gradient and the glow round the sun are worked out per vertex (the sphere is finely
// divided and the colours change slowly), already encoded to sRGB. With `sunDisc` above 0 it draws the
// sun's disc instead: the same sphere, that small, towards the sun.
constexpr const char* kSkyVertexShader = R"(
layout(location = 0) in vec3 position;
uniform mat4 viewRotationProjection;
uniform vec3 towardsSun;
uniform vec3 skyZenith;
uniform vec3 skyHorizon;
uniform vec3 sunColor;
uniform float sunDisc;
out vec3 color;
vec3 toSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
void main() {
  vec3 d = sunDisc > 0.0 ? towardsSun + position * sunDisc : normalize(position);
  vec3 up = normalize(d);
  float height = max(up.y, 0.0);
  vec3 sky = mix(skyHorizon, skyZenith, sqrt(height));
  // The glow round the sun fades out below the horizon, into the horizon's colour the frame is cleared to.
  float towards = max(dot(up, towardsSun), 0.0);
  float below = clamp(1.0 + up.y * 5.0, 0.0, 1.0);
  sky += sunColor * below * (0.35 * pow(towards, 12.0) + 0.15 * pow(towards, 3.0));
  color = toSrgb(sunDisc > 0.0 ? sunColor * 1.5 : sky);
  vec4 clip = viewRotationProjection * vec4(d, 0.0);
  gl_Position = clip.xyww;  // depth 1: behind every shape
}
)";

constexpr const char* kSkyFragmentShader = R"(
in vec3 color;
out vec4 fragment;
void main() { fragment = vec4(color, 1.0); }
)";

// The shadow map's pass: depth only, from the sun.
constexpr const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
uniform mat4 viewProjection;
void main() { gl_Position = viewProjection * model * vec4(position, 1.0); }
)";

constexpr const char* kDepthFragmentShader = R"(
void main() {}
)";

// Floats per instance: model matrix, normal matrix, colour, the lamp's place and reach, its light.
constexpr int kInstanceFloats = 16 + 9 + 4 + 4 + 3;

// Every shader starts with the version; a graphics card also gets the soft shadow edges (four filtered
// looks per pixel).
std::string shaderHeader() {
  std::string header = "#version 330 core\n";
  if (!softwareRenderer()) header += "#define SOFT_SHADOWS\n";
  return header;
}

}  // namespace

ShapeRenderer::ShapeRenderer() {
  const std::string header = shaderHeader();
  const auto link = [&](const char* vertex, const char* fragment) {
    return linkShaderProgram(header, vertex, fragment, error_);
  };
  program_ = link(kVertexShader, kFragmentShader);
  if (!program_) return;
  depthProgram_ = link(kDepthVertexShader, kDepthFragmentShader);
  skyProgram_ = depthProgram_ ? link(kSkyVertexShader, kSkyFragmentShader) : 0;
  if (!skyProgram_) {
    glDeleteProgram(program_);
    if (depthProgram_) glDeleteProgram(depthProgram_);
    program_ = depthProgram_ = 0;
    return;
  }

  auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
  viewProjection_ = at("viewProjection");
  lightDirection_ = at("lightDirection");
  lightColor_ = at("lightColor");
  ambient_ = at("ambient");
  cameraPosition_ = at("cameraPosition");
  fogColor_ = at("fogColor");
  fogRange_ = at("fogRange");
  shadowMatrix_ = at("shadowMatrix");
  shadowOn_ = at("shadowOn");
  cameraForward_ = at("cameraForward");
  shadowOffset_ = at("shadowOffset");
  shadowFade_ = at("shadowFade");
  shadowSplit_ = at("shadowSplit");
  shadowLight_ = at("shadowLight");
  shadowSampler_ = at("shadowMap");
  shadowTexel_ = at("shadowTexel");
  skyZenith_ = at("skyZenith");
  skyHorizon_ = at("skyHorizon");
  fillShare_ = at("fillShare");
  depthViewProjection_ = glGetUniformLocation(depthProgram_, "viewProjection");
  auto sky = [&](const char* name) { return glGetUniformLocation(skyProgram_, name); };
  skyViewRotationProjection_ = sky("viewRotationProjection");
  skyTowardsSun_ = sky("towardsSun");
  skySkyZenith_ = sky("skyZenith");
  skySkyHorizon_ = sky("skyHorizon");
  skySunColor_ = sky("sunColor");
  skySunDisc_ = sky("sunDisc");

  glGenBuffers(1, &instances_);
  for (UnitMesh kind : {UnitMesh::Box, UnitMesh::Sphere, UnitMesh::Cylinder, UnitMesh::Plane, UnitMesh::CoarseSphere,
                        UnitMesh::CoarseCylinder}) {
    const MeshData data = buildUnitMesh(kind);
    Mesh& mesh = meshes_[static_cast<size_t>(kind)];
    glGenVertexArrays(1, &mesh.vao);
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    for (GLuint a = 2; a <= 11; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    mesh.indexCount = static_cast<int>(data.indices.size());
  }
  const MeshData dome = buildSkyDome();
  glGenVertexArrays(1, &dome_.vao);
  glBindVertexArray(dome_.vao);
  glGenBuffers(1, &dome_.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, dome_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.vertices.size() * sizeof(MeshVertex)), dome.vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &dome_.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dome_.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dome.indices.size() * sizeof(uint32_t)),
               dome.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  dome_.indexCount = static_cast<int>(dome.indices.size());
  glBindVertexArray(0);
  makeShadowMap();
}

void ShapeRenderer::makeShadowMap() {
  shadowMapSize_ = softwareRenderer() ? kSoftwareShadowMapSize : kShadowMapSize;
  glGenTextures(1, &shadowMap_);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, 2 * shadowMapSize_, shadowMapSize_, 0, GL_DEPTH_COMPONENT,
               GL_FLOAT, nullptr);
  // A filtered lookup compares 2 x 2 texels and blends them, softening edges over a texel; on a software
  // renderer that costs 1.5 to 3 ms of a 1280 x 720 frame, so there the edges stay hard (one texel).
  const GLint filter = softwareRenderer() ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // Outside the map everything is in the sun: its border is as far from the sun as depth goes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float farthest[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &shadowFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (complete) return;
  // No shadow map on this driver: the scene is drawn without shadows.
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  shadowFbo_ = shadowMap_ = 0;
}

ShapeRenderer::~ShapeRenderer() {
  glDeleteBuffers(1, &dome_.ibo);
  glDeleteBuffers(1, &dome_.vbo);
  glDeleteVertexArrays(1, &dome_.vao);
  for (Mesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.ibo);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  glDeleteBuffers(1, &instances_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteFramebuffers(1, &stillFbo_);
  glDeleteTextures(1, &stillMap_);
  if (program_) glDeleteProgram(program_);
  if (depthProgram_) glDeleteProgram(depthProgram_);
  if (skyProgram_) glDeleteProgram(skyProgram_);
}

// A shape's batch: the mesh it is drawn with, whether it is see-through, and whether its model mirrors
// it (which turns its triangles' winding round).
size_t batchOf(const ShapeDraw& shape, UnitMesh mesh) {
  return static_cast<size_t>(mesh) * 4 + (shape.seeThrough() ? 2 : 0) +
         (glm::determinant(glm::mat3(shape.model)) < 0.0f ? 1 : 0);
}

void ShapeRenderer::uploadInstances(const FrameScene& scene, const std::array<PassView, kPasses>& views) {
  distances_.resize(scene.shapes.size());
  sizes_.resize(scene.shapes.size());
  for (size_t i = 0; i < scene.shapes.size(); ++i) {
    const glm::mat4& model = scene.shapes[i].model;
    const glm::vec3 at(model[3]);
    distances_[i] = glm::distance(at, scene.cameraPosition);
    sizes_[i] = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
  }
  meshOf_.resize(scene.shapes.size());
  // Each pass gets its own run of instances: what its view may show (of the casters, for the sun's),
  // in batches, nearest first within a batch: what is hidden behind a nearer shape then fails the depth
  // test before it is shaded, which a software renderer's time follows closely. See-through shapes go
  // farthest first, so that nearer glass blends over farther.
  // The far map's casters go in two runs: those standing as they stood the frame before, and the others.
  markStillShapes(scene.shapes, previousModels_, still_);
  instanceData_.clear();
  int next = 0;
  size_t stillBegin = 0, stillEnd = 0;
  for (size_t pass = 0; pass < kPasses; ++pass) {
    const ViewVolume volume(views[pass].viewProjection);
    const float smallest = views[pass].smallestSide, share = views[pass].smallestShare;
    if (pass == kFarStillPass) stillBegin = instanceData_.size();
    order_.clear();
    for (size_t i = 0; i < scene.shapes.size(); ++i) {
      const ShapeDraw& shape = scene.shapes[i];
      if (!(pass == kCameraPass || shape.castsShadow)) continue;
      if ((pass == kFarStillPass && !still_[i]) || (pass == kFarMovingPass && still_[i])) continue;
      if (tooSmallToDraw(sizes_[i], distances_[i], smallest, share) || !volume.mayContainUnitMesh(shape.model)) continue;
      order_.push_back(static_cast<uint32_t>(i));
      meshOf_[i] = meshForDetail(shape.mesh, pass == kCameraPass, sizes_[i], distances_[i]);
    }
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      const size_t batchA = batchOf(scene.shapes[a], meshOf_[a]), batchB = batchOf(scene.shapes[b], meshOf_[b]);
      if (batchA != batchB) return batchA < batchB;
      return scene.shapes[a].seeThrough() ? distances_[a] > distances_[b] : distances_[a] < distances_[b];
    });
    for (Batch& b : batches_[pass]) b = {next, 0};
    for (uint32_t i : order_) {
      const ShapeDraw& shape = scene.shapes[i];
      Batch& b = batches_[pass][batchOf(shape, meshOf_[i])];
      if (b.count++ == 0) b.first = next;
      ++next;
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(shape.model)));
      const float* m = glm::value_ptr(shape.model);
      const float* n = glm::value_ptr(normalMatrix);
      instanceData_.insert(instanceData_.end(), m, m + 16);
      instanceData_.insert(instanceData_.end(), n, n + 9);
      // The colour's fourth float is its alpha, plus 2 for a lamp, drawn unlit.
      const Color c = linearFromSrgb(shape.color);
      instanceData_.insert(instanceData_.end(), {c.r, c.g, c.b, c.a + (shape.glow ? 2.0f : 0.0f)});
      // The camera's pass: the lamp that lights the shape most, if any reaches it.
      const int lamp = pass == kCameraPass ? strongestLightOn(scene.pointLights, glm::vec3(shape.model[3]),
                                                              0.5f * glm::length(glm::vec3(glm::length(glm::vec3(shape.model[0])),
                                                                                           glm::length(glm::vec3(shape.model[1])),
                                                                                           glm::length(glm::vec3(shape.model[2])))))
                                           : -1;
      if (lamp < 0) {
        instanceData_.insert(instanceData_.end(), {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f});
      } else {
        const PointLightDraw& l = scene.pointLights[static_cast<size_t>(lamp)];
        instanceData_.insert(instanceData_.end(), {l.position.x, l.position.y, l.position.z, 1.0f / (l.range * l.range),
                                                   l.color.x, l.color.y, l.color.z});
      }
    }
    if (pass == kFarStillPass) stillEnd = instanceData_.size();
  }
  std::array<int, kBatches> stillCounts{};
  for (size_t b = 0; b < kBatches; ++b) stillCounts[b] = batches_[kFarStillPass][b].count;
  stillKey_ = stillShadowKey(std::span<const float>(instanceData_).subspan(stillBegin, stillEnd - stillBegin), stillCounts,
                             views[kFarStillPass].viewProjection);
  // The buffer is made anew only when it must grow: a software renderer allocates (and the system
  // maps and unmaps) the whole store at every glBufferData, which cost more than the copy.
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const size_t bytes = instanceData_.size() * sizeof(float);
  if (bytes > instanceBytes_) {
    instanceBytes_ = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceBytes_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
}

bool ShapeRenderer::makeStillMap() {
  if (stillFbo_) return true;
  if (stillMapFailed_) return false;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &stillMap_);
  glBindTexture(GL_TEXTURE_2D, stillMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, shadowMapSize_, shadowMapSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glGenFramebuffers(1, &stillFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, stillMap_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (complete) return true;
  // The far map is then drawn whole every frame, as it would be without the kept part.
  glDeleteFramebuffers(1, &stillFbo_);
  glDeleteTextures(1, &stillMap_);
  stillFbo_ = stillMap_ = 0;
  stillMapFailed_ = true;
  return false;
}

void ShapeRenderer::drawShadowMaps(const ShadowView (&sun)[2], StillShadowUse stillUse) {
  if (stillUse != StillShadowUse::Draw && !makeStillMap()) {
    stillPlan_.forget();
    stillUse = StillShadowUse::Draw;
  }
  const int size = shadowMapSize_;
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  glUseProgram(depthProgram_);
  if (stillUse == StillShadowUse::Rebuild) {
    glBindFramebuffer(GL_FRAMEBUFFER, stillFbo_);
    glViewport(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(sun[1].viewProjection));
    drawInstances(kFarStillPass, false, false);
  }
  if (stillUse != StillShadowUse::Draw) {
    // The kept still part into the far map's half: the same format and size, so a plain copy (which
    // a scissor would cut).
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, shadowFbo_);
    glBlitFramebuffer(0, 0, size, size, size, 0, 2 * size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  if (stillUse == StillShadowUse::Draw) {
    glViewport(0, 0, 2 * size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
  } else {
    glEnable(GL_SCISSOR_TEST);  // the near map's half alone: the far one holds the still part
    glScissor(0, 0, size, size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
  }
  for (int i = 0; i < 2; ++i) {
    glViewport(i * size, 0, size, size);
    glUniformMatrix4fv(depthViewProjection_, 1, GL_FALSE, glm::value_ptr(sun[i].viewProjection));
    if (i == 0) {
      drawInstances(0, false, false);
      continue;
    }
    if (stillUse == StillShadowUse::Draw) drawInstances(kFarStillPass, false, false);
    drawInstances(kFarMovingPass, false, false);
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void ShapeRenderer::drawInstances(size_t pass, bool leftHanded, bool seeThrough) {
  const GLsizei stride = kInstanceFloats * sizeof(float);
  // Floors and the ground first: they are large, and the ground under a floor then fails the depth test.
  for (UnitMesh kind : {UnitMesh::Plane, UnitMesh::Box, UnitMesh::Cylinder, UnitMesh::CoarseCylinder, UnitMesh::Sphere,
                        UnitMesh::CoarseSphere}) {
    const Mesh& mesh = meshes_[static_cast<size_t>(kind)];
    // Closed meshes show only their faces turned to the camera; a plane shows both.
    if (kind == UnitMesh::Plane)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
      const Batch& b =
          batches_[pass][static_cast<size_t>(kind) * 4 + (seeThrough ? 2 : 0) + static_cast<size_t>(mirrored)];
      if (b.count == 0) continue;
      // Counter-clockwise from outside stays counter-clockwise on the screen through a right-handed view
      // (the sun's) and turns clockwise through a left-handed one (the camera's, as the world is); a
      // mirrored shape's triangles go the other way round again.
      glFrontFace(mirrored == leftHanded ? GL_CCW : GL_CW);
      glBindVertexArray(mesh.vao);
      // The batch's instance attributes start at its first instance.
      const size_t base = static_cast<size_t>(b.first) * stride;
      auto at = [&](int floats) { return reinterpret_cast<const void*>(base + floats * sizeof(float)); };
      for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, stride, at(4 * static_cast<int>(c)));
      for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(6 + c, 3, GL_FLOAT, GL_FALSE, stride, at(16 + 3 * static_cast<int>(c)));
      glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(25));
      glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(29));
      glVertexAttribPointer(11, 3, GL_FLOAT, GL_FALSE, stride, at(33));
      glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, b.count);
    }
  }
  glBindVertexArray(0);
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

void ShapeRenderer::draw(const FrameScene& scene, int width, int height) { drawFrame(scene, width, height, nullptr); }

void ShapeRenderer::draw(const FrameScene& scene, int width, int height, RenderPassStats& stats) {
  stats = {};
  drawFrame(scene, width, height, &stats);
}

void ShapeRenderer::drawFrame(const FrameScene& scene, int width, int height, RenderPassStats* stats) {
  using Clock = std::chrono::steady_clock;
  auto partStart = Clock::now();
  // With stats: the part so far finished on the driver, its time added to `seconds`.
  auto endPart = [&](double RenderPassStats::*seconds) {
    if (!stats) return;
    glFinish();
    const auto now = Clock::now();
    stats->*seconds += std::chrono::duration<double>(now - partStart).count();
    partStart = now;
  };
  const Color sunColor = linearFromSrgb(scene.lightColor);
  const glm::vec3 sunLight = glm::vec3(sunColor.r, sunColor.g, sunColor.b) * scene.lightIntensity;
  const SkyLook sky = skyFor(scene.lightDirection, sunLight);
  const Color clear = srgbFromLinear(Color{sky.horizon.x, sky.horizon.y, sky.horizon.z, 1.0f});
  glViewport(0, 0, width, height);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!program_ || !scene.hasCamera) return;

  glEnable(GL_DEPTH_TEST);

  // The shadow maps, side by side in one texture: depth from the sun over the near part of the view
  // and over all of the shadow distance, pushed back by the surface's slope so lit faces clear it.
  const ShadowView sun[2] = {fitShadowView(scene, 0.0f, kShadowSplit, shadowMapSize_),
                             fitShadowView(scene, 0.0f, kShadowDistance, shadowMapSize_)};
  const glm::mat4 viewProjection = scene.projection * scene.view;
  // A pixel at a distance of 1 in front of the camera is this many world units across.
  const float pixel = 2.0f / (std::abs(scene.projection[1][1]) * static_cast<float>(std::max(height, 1)));
  const PassView far{sun[1].viewProjection, kSmallestShadowTexels * sun[1].texelSize, 0.0f};
  uploadInstances(scene, {PassView{sun[0].viewProjection, kSmallestShadowTexels * sun[0].texelSize, 0.0f}, far,
                          PassView{viewProjection, 0.0f, kSmallestPixels * pixel}, far});
  const StillShadowUse stillUse = shadows() ? stillPlan_.next(stillKey_) : StillShadowUse::Draw;
  if (stats)
    for (size_t pass = 0; pass < kPasses; ++pass) {
      if (pass == kFarStillPass && stillUse == StillShadowUse::Reuse) continue;  // not drawn this frame
      const size_t shown = pass == kFarMovingPass ? kFarStillPass : pass;
      for (size_t b = 0; b < kBatches; ++b) {
        const int count = batches_[pass][b].count;
        if (count == 0) continue;
        stats->instances[shown] += count;
        stats->triangles[shown] += static_cast<long>(count) * meshes_[b / 4].indexCount / 3;
        ++stats->drawCalls[shown];
      }
    }
  if (shadows()) {
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    drawShadowMaps(sun, stillUse);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
  }
  endPart(&RenderPassStats::shadowSeconds);

  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(lightDirection_, 1, glm::value_ptr(scene.lightDirection));
  glUniform3fv(lightColor_, 1, glm::value_ptr(sunLight * kSunStrength));
  glUniform3fv(skyZenith_, 1, glm::value_ptr(sky.zenith));
  glUniform3fv(skyHorizon_, 1, glm::value_ptr(sky.horizon));
  glUniform1f(ambient_, kAmbient);
  glUniform1f(fillShare_, kFillLight);
  glUniform3fv(cameraPosition_, 1, glm::value_ptr(scene.cameraPosition));
  // The camera's forward (+z) in the world: the view matrix's third row.
  const glm::vec3 forward(scene.view[0][2], scene.view[1][2], scene.view[2][2]);
  glUniform3fv(cameraForward_, 1, glm::value_ptr(glm::normalize(forward)));
  glUniform3fv(fogColor_, 1, glm::value_ptr(sky.horizon));
  glUniform2f(fogRange_, scene.farClip * kFogStart, scene.farClip);
  // Clip space to each map's half of the texture and to the 0..1 depth range.
  glm::mat4 toMaps[2];
  for (int i = 0; i < 2; ++i)
    toMaps[i] = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * static_cast<float>(i) + 0.25f, 0.5f, 0.5f)),
                           glm::vec3(0.25f, 0.5f, 0.5f)) *
                sun[i].viewProjection;
  glUniformMatrix4fv(shadowMatrix_, 2, GL_FALSE, glm::value_ptr(toMaps[0]));
  glUniform1i(shadowOn_, shadows() ? 1 : 0);
  glUniform2f(shadowOffset_, 1.5f * sun[0].texelSize, 1.5f * sun[1].texelSize);
  glUniform1f(shadowSplit_, 0.95f * kShadowSplit);
  glUniform1f(shadowLight_, kShadowLight);
  glUniform2f(shadowFade_, 0.9f * sun[1].distance, sun[1].distance);
  glUniform2f(shadowTexel_, 1.0f / (2.0f * shadowMapSize_), 1.0f / shadowMapSize_);
  glUniform1i(shadowSampler_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  drawInstances(kCameraPass, true, false);
  endPart(&RenderPassStats::opaqueSeconds);

  // The sky behind everything opaque, then the sun's disc on it.
  glm::mat4 turn = scene.view;
  turn[3] = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
  glUseProgram(skyProgram_);
  glUniformMatrix4fv(skyViewRotationProjection_, 1, GL_FALSE, glm::value_ptr(scene.projection * turn));
  glUniform3fv(skyTowardsSun_, 1, glm::value_ptr(-scene.lightDirection));
  glUniform3fv(skySkyZenith_, 1, glm::value_ptr(sky.zenith));
  glUniform3fv(skySkyHorizon_, 1, glm::value_ptr(sky.horizon));
  glUniform3fv(skySunColor_, 1, glm::value_ptr(sky.sun));
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glUniform1f(skySunDisc_, 0.0f);
  glBindVertexArray(dome_.vao);
  glDrawElements(GL_TRIANGLES, dome_.indexCount, GL_UNSIGNED_INT, nullptr);
  // The sun's disc, if it is up: the unit sphere made small (it is 0.5 across, so twice the size).
  if (sky.elevation > -kSunDiscSize) {
    const Mesh& ball = meshes_[static_cast<size_t>(UnitMesh::Sphere)];
    glUniform1f(skySunDisc_, 2.0f * kSunDiscSize);
    glBindVertexArray(ball.vao);
    glDrawElements(GL_TRIANGLES, ball.indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);

  // Glass and other see-through shapes over it all, blended, farthest first, leaving depth as it is.
  glUseProgram(program_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  drawInstances(kCameraPass, true, true);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  endPart(&RenderPassStats::restSeconds);
}

}  // namespace hd
