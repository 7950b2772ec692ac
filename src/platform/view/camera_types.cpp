/*
 * Ties the names scenes use for cameras, lights and shapes to the members that hold the values.
 * The strings are separate from the C++ names, so renaming a member leaves scenes unaffected,
 * while changing a string changes what scenes must say.
 */
#include "platform/view/camera_types.h"

#include "platform/view/camera.h"
#include "platform/view/light.h"
#include "platform/view/shape.h"
#include "platform/core/type_registry.h"

namespace hd {

void registerCameraTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Camera>("Camera")
      .field("farClip", &Camera::farClip)
      .field("nearClip", &Camera::nearClip)
      .field("fieldOfView", &Camera::fieldOfView)
      .field("depth", &Camera::depth);
  r.addEnum<LightType>("LightType", {{"Directional", LightType::Directional}, {"Point", LightType::Point}});
  // The light's kind is called "lightType" in scenes, although the member is plain type.
  r.add<Light>("Light")
      .field("lightType", &Light::type)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("range", &Light::range);
  // Each enumerator is paired with its scene name, so its numeric value plays no part in these
  // pairs.
  r.addEnum<ShapeKind>("ShapeKind", {{"Box", ShapeKind::Box},
                                     {"Sphere", ShapeKind::Sphere},
                                     {"Capsule", ShapeKind::Capsule},
                                     {"Cylinder", ShapeKind::Cylinder},
                                     {"Plane", ShapeKind::Plane}});
  r.add<Shape>("Shape").field("kind", &Shape::kind).field("size", &Shape::size).field("color", &Shape::color);
}

}  // namespace hd
