/*
 * Puts the enabled cameras in drawing order and registers the camera, light and shape types with
 * their scene fields. The order is worked out anew at each call, so a changed depth or enabled
 * flag counts at once.
 */
#include "platform/view/camera.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/view/light.h"
#include "platform/view/shape.h"

namespace hd {

// Depths 1, 0, 0 on cameras found as A, B, C give B, C, A, so A is the one seen.
std::vector<Ref<Camera>> camerasInDrawOrder(const Engine& engine) {
  std::vector<Ref<Camera>> cameras = engine.findComponents<Camera>();
  std::erase_if(cameras, [](const Ref<Camera>& c) { return !c->enabled(); });
  // Stable: findComponents gives depth-first order, which breaks ties.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
  return cameras;
}

void registerCameraTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  // The range on fieldOfView matches the limits collectFrameScene clamps to; at 180 degrees a
  // perspective view has no finite extent.
  r.add<Camera>("Camera")
      .field("farClip", &Camera::farClip)
      .field("nearClip", &Camera::nearClip)
      .field("fieldOfView", &Camera::fieldOfView)
      .range(1, 179)
      .field("depth", &Camera::depth);
  r.addEnum<LightType>("LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
  r.add<Light>("Light")
      .field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range);
  r.addEnum<ShapeKind>("ShapeKind", {{"Box", ShapeKind::Box},
                                     {"Sphere", ShapeKind::Sphere},
                                     {"Capsule", ShapeKind::Capsule},
                                     {"Cylinder", ShapeKind::Cylinder},
                                     {"Plane", ShapeKind::Plane}});
  r.add<Shape>("Shape").field("kind", &Shape::kind).field("size", &Shape::size).field("color", &Shape::color)
      .field("glow", &Shape::glow);
}

}  // namespace hd
