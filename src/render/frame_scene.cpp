#include "render/frame_scene.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/light.h"
#include "platform/shape.h"

namespace hd {
namespace {

// Unit meshes have size 1, so a shape's size is its scale; a zero extent would make a singular normal
// matrix, so extents stay a hair above 0.
glm::vec3 safeScale(glm::vec3 s) { return glm::max(glm::abs(s), glm::vec3(1e-4f)); }

void addShape(const Shape& shape, std::vector<ShapeDraw>& out) {
  const glm::mat4 world = shape.object().transform().localToWorld();
  const glm::vec3 size = safeScale(shape.size);
  auto add = [&](UnitMesh mesh, glm::vec3 offset, glm::vec3 scale) {
    out.push_back({mesh, glm::scale(glm::translate(world, offset), scale), shape.color});
  };
  switch (shape.kind) {
    case ShapeKind::Box: add(UnitMesh::Box, {}, size); break;
    case ShapeKind::Sphere: add(UnitMesh::Sphere, {}, size); break;
    case ShapeKind::Cylinder: add(UnitMesh::Cylinder, {}, size); break;
    case ShapeKind::Plane: add(UnitMesh::Plane, {}, {size.x, 1.0f, size.z}); break;
    case ShapeKind::Capsule: {
      // Rounded ends as deep as the capsule is wide along x; a capsule shorter than that is a sphere.
      const float body = std::max(0.0f, size.y - size.x);
      const float cap = std::min(size.x, size.y);
      if (body > 0.0f) add(UnitMesh::Cylinder, {}, {size.x, body, size.z});
      add(UnitMesh::Sphere, {0.0f, body / 2, 0.0f}, {size.x, cap, size.z});
      if (body > 0.0f) add(UnitMesh::Sphere, {0.0f, -body / 2, 0.0f}, {size.x, cap, size.z});
      break;
    }
  }
}

}  // namespace

glm::vec3 defaultLightDirection() { return glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f)); }

FrameScene collectFrameScene(const Engine& engine, float aspect) {
  FrameScene scene;
  scene.lightDirection = defaultLightDirection();
  for (const Ref<Light>& light : engine.findComponents<Light>()) {
    if (!light->enabled() || light->type != LightType::Directional) continue;
    scene.lightDirection = glm::normalize(light->object().transform().forward());
    scene.lightColor = light->color;
    scene.lightIntensity = light->intensity;
    break;
  }

  const std::vector<Ref<Camera>> cameras = camerasInDrawOrder(engine);
  if (!cameras.empty()) {
    const Camera& camera = *cameras.back();
    const Transform& t = camera.object().transform();
    scene.hasCamera = true;
    scene.cameraPosition = t.position();
    // The camera looks along its +z with +x to the right: a left-handed view space, as the world is.
    scene.view = glm::inverse(glm::translate(glm::mat4(1.0f), scene.cameraPosition) * glm::mat4_cast(t.rotation()));
    const float nearClip = std::max(camera.nearClip, 0.001f);
    scene.farClip = std::max(camera.farClip, nearClip * 1.001f);
    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    scene.projection = glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-3f), nearClip, scene.farClip);
  }

  for (const Ref<Shape>& shape : engine.findComponents<Shape>())
    if (shape->enabled()) addShape(*shape, scene.shapes);
  return scene;
}

}  // namespace hd
