#include "render/gl/frame_scene.h"

#include <algorithm>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_figure.h"
#include "platform/animation/swing_motion.h"
#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/view/light.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/followed_target.h"
#include "platform/core/scene_object.h"
#include "platform/view/shape.h"
#include "render/gl/figure_drawing.h"
#include "render/gl/srgb.h"

namespace hd {
namespace {

// Unit meshes have size 1, so a shape's size is its scale; a zero extent would make a singular normal
// matrix, so extents stay a hair above 0.
glm::vec3 safeScale(glm::vec3 s) { return glm::max(glm::abs(s), glm::vec3(1e-4f)); }

void addShape(const Shape& shape, const glm::mat4& world, std::vector<ShapeDraw>& out) {
  appendShape(shape.kind, shape.size, shape.color, shape.glow, world, out);
}

// Whether `mesh` drawn with `model` lies level and flat: its world box's half extents along each axis
// are the sums of the model's columns' reach along it. The plane has no height, so its column 1 (the
// scale of nothing) is left out.
bool lyingFlat(UnitMesh mesh, const glm::mat4& model) {
  glm::vec3 extent(0.0f);
  for (int c = 0; c < 3; ++c)
    if (c != 1 || mesh != UnitMesh::Plane) extent += glm::abs(glm::vec3(model[c]));
  return extent.y <= kFlatShare * std::min(extent.x, extent.z);
}

Color mix(Color a, Color b, float k) {
  return {a.r + (b.r - a.r) * k, a.g + (b.g - a.g) * k, a.b + (b.b - a.b) * k, a.a};
}

bool declares(const Animator& animator, std::string_view trigger) {
  const AnimatorController* c = animator.controller();
  const AnimatorParameter* p = c ? c->find(trigger) : nullptr;
  return p && p->kind == ParameterKind::Trigger;
}

// The nearest object at or above `o` with an enabled component T, or null.
template <class T>
T* nearest(const SceneObject* o, const SceneObject*& where) {
  for (; o; o = o->parent())
    if (Ref<T> c = o->getComponent<T>(); c && c->enabled()) {
      where = o;
      return c.get();
    }
  return nullptr;
}

bool isWheel(const SceneObject& o) {
  for (const Ref<Shape>& s : o.getComponents<Shape>())
    if (s->enabled() && s->kind == ShapeKind::Cylinder) return true;
  return false;
}

// The wheel `object` belongs to under the car on `carObject`: the highest object between them (the car's
// own excluded) that carries a Cylinder shape; else null.
const SceneObject* wheelOf(const SceneObject& object, const SceneObject* carObject) {
  const SceneObject* found = nullptr;
  for (const SceneObject* o = &object; o && o != carObject; o = o->parent())
    if (isWheel(*o)) found = o;
  return found;
}

void addPosedShape(const Shape& shape, FrameLooks& looks, std::vector<ShapeDraw>& out) {
  const SceneObject& object = shape.object();
  glm::mat4 world = object.transform().localToWorld();

  // A car's wheels (wheelOf), turned about their axles with what is on them; the front pair (ahead of
  // the car's middle) steers.
  const SceneObject* carObject = nullptr;
  if (const CarController* car = nearest<CarController>(&object, carObject)) {
    if (const SceneObject* wheel = wheelOf(object, carObject)) {
      const glm::mat4 carWorld = carObject->transform().localToWorld();
      const glm::mat4 toCar = glm::inverse(carWorld);
      const glm::vec3 axle((toCar * wheel->transform().localToWorld())[3]);
      const float steer = axle.z > 0.0f ? wheelSteerDegrees(car->steerAngle(), car->wheelBase, axle.x) : 0.0f;
      world = carWorld * wheelTurn(axle, steer, wheelSpinRadians(car->distanceRolled(), car->wheelRadius)) * toCar * world;
    }
  }

  const SceneObject* figureObject = nullptr;
  const Animator* animator = nearest<Animator>(&object, figureObject);
  // Under a figure drawn from its rig, a shape (a held item) stays with the figure's object.
  if (!animator || drawnFromRig(*figureObject)) {
    addShape(shape, world, out);
    return;
  }
  // A prop stands still; what is under a child its motions name shows only while that motion runs, or
  // swings with that child about the child's own vertical axis.
  if (const AnimatorController* controller = animator->controller(); controller && !controller->motions.empty()) {
    for (size_t i = 0; i < controller->motions.size(); ++i) {
      const TriggerMotion& motion = controller->motions[i];
      for (const SceneObject* o = &object; o && o != figureObject; o = o->parent()) {
        if (o->name() != motion.child) continue;
        const float elapsed = looks.motionSeconds(*animator, i);
        if (motion.kind == TriggerMotion::Kind::Show && elapsed < 0.0f) return;
        if (motion.kind == TriggerMotion::Kind::Swing && elapsed >= 0.0f) {
          const glm::mat4 hinge = o->transform().localToWorld();
          const float degrees = motion.degrees * swingShare(elapsed, motion.seconds);
          world = hinge * glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0, 1, 0)) * glm::inverse(hinge) * world;
        }
        break;
      }
    }
    addShape(shape, world, out);
    return;
  }
  // The whole figure bobs, sways and breathes about the point it stands on.
  const FigurePose pose = looks.pose(*animator);
  const glm::mat4 stand = figureObject->transform().localToWorld();
  glm::mat4 moved = glm::translate(stand, {0.0f, pose.bob, 0.0f});
  moved = glm::rotate(moved, glm::radians(-pose.swayDegrees), glm::vec3(0, 0, 1));
  moved = glm::scale(moved, {1.0f, 1.0f + pose.breath, 1.0f});
  world = moved * glm::inverse(stand) * world;

  if (shape.kind != ShapeKind::Sphere || object.name() != "Head") {
    addShape(shape, world, out);
    return;
  }
  const glm::mat4 head = glm::rotate(world, glm::radians(pose.nodDegrees), glm::vec3(1, 0, 0));
  const Color skin = pose.angry ? mix(shape.color, kAngryFlush, 0.45f) : shape.color;
  const glm::vec3 size = safeScale(shape.size);
  out.push_back({UnitMesh::Sphere, glm::scale(head, size), skin});
  appendFace(head, size, skin, pose, declares(*animator, "Talk"), out);
}

bool isUnder(const SceneObject& o, const SceneObject& root) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (p == &root) return true;
  return false;
}

// Whether a mesh drawn with `model` reaches within `gap` of `point`: the nearest point to it of the
// mesh's box (the unit cube through the model), measured in the world.
bool reaches(const glm::mat4& model, const glm::vec3& point, float gap) {
  const glm::vec3 local(glm::inverse(model) * glm::vec4(point, 1.0f));
  const glm::vec3 nearest(model * glm::vec4(glm::clamp(local, glm::vec3(-0.5f), glm::vec3(0.5f)), 1.0f));
  return glm::length(nearest - point) < gap;
}

}  // namespace

void appendShape(ShapeKind kind, glm::vec3 shapeSize, const Color& color, bool glow, const glm::mat4& world,
                 std::vector<ShapeDraw>& out, bool coarse) {
  const UnitMesh sphere = coarse ? UnitMesh::CoarseSphere : UnitMesh::Sphere;
  const UnitMesh cylinder = coarse ? UnitMesh::CoarseCylinder : UnitMesh::Cylinder;
  const glm::vec3 size = safeScale(shapeSize);
  auto add = [&](UnitMesh mesh, glm::vec3 offset, glm::vec3 scale) {
    out.push_back({mesh, glm::scale(glm::translate(world, offset), scale), color, glow});
  };
  switch (kind) {
    case ShapeKind::Box: add(UnitMesh::Box, {}, size); break;
    case ShapeKind::Sphere: add(sphere, {}, size); break;
    case ShapeKind::Cylinder: add(cylinder, {}, size); break;
    case ShapeKind::Plane: add(UnitMesh::Plane, {}, {size.x, 1.0f, size.z}); break;
    case ShapeKind::Capsule: {
      // Rounded ends as deep as the capsule is wide along x; a capsule shorter than that is a sphere.
      const float body = std::max(0.0f, size.y - size.x);
      const float cap = std::min(size.x, size.y);
      if (body > 0.0f) add(cylinder, {}, {size.x, body, size.z});
      add(sphere, {0.0f, body / 2, 0.0f}, {size.x, cap, size.z});
      if (body > 0.0f) add(sphere, {0.0f, -body / 2, 0.0f}, {size.x, cap, size.z});
      break;
    }
  }
}

// A face on the +z side of a head sphere of `size`, drawn with `head` (its world matrix, nod included):
// eyes; a nose (dark on a figure that does not talk: an animal's); a mouth that opens as it talks on one
// that does; frowning brows while angry. Places are on the unit sphere's surface, scaled with the head;
// features are sized by the head's width.
void appendFace(const glm::mat4& head, glm::vec3 size, const Color& skin, const FigurePose& pose, bool talks,
             std::vector<ShapeDraw>& out) {
  const float w = size.x;
  auto part = [&](UnitMesh mesh, glm::vec3 onSphere, float rollDegrees, glm::vec3 scale, Color color) {
    glm::mat4 m = glm::translate(head, size * onSphere);
    if (rollDegrees != 0.0f) m = glm::rotate(m, glm::radians(rollDegrees), glm::vec3(0, 0, 1));
    out.push_back({mesh, glm::scale(m, scale * w), color});
  };
  for (float side : {-1.0f, 1.0f}) {
    part(UnitMesh::CoarseSphere, {0.17f * side, 0.09f, 0.46f}, 0.0f, {0.15f, 0.19f, 0.1f}, kFaceDark);
    if (pose.angry) part(UnitMesh::Box, {0.17f * side, 0.22f, 0.41f}, 20.0f * side, {0.22f, 0.045f, 0.06f}, kFaceDark);
  }
  const Color nose = talks ? mix(skin, Color{0.75f, 0.35f, 0.3f, 1.0f}, 0.3f) : kFaceDark;
  part(UnitMesh::CoarseSphere, {0.0f, -0.03f, 0.5f}, 0.0f, {0.12f, 0.12f, 0.14f}, nose);
  if (talks)
    part(UnitMesh::Box, {0.0f, -0.2f, 0.455f}, 0.0f, {0.26f, 0.035f + 0.09f * pose.mouthOpen, 0.06f}, kMouthColor);
}

CameraView cameraView(const Camera& camera, float aspect) {
  const Transform& t = camera.object().transform();
  CameraView v;
  v.position = t.position();
  v.view = glm::inverse(glm::translate(glm::mat4(1.0f), v.position) * glm::mat4_cast(t.rotation()));
  v.nearClip = std::max(camera.nearClip, 0.001f);
  v.farClip = std::max(camera.farClip, v.nearClip * 1.001f);
  const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
  v.projection = glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-3f), v.nearClip, v.farClip);
  return v;
}

glm::vec3 defaultLightDirection() { return glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f)); }

FrameScene collectFrameScene(const Engine& engine, float aspect, FrameLooks& looks) {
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
  const SceneObject* followed = nullptr;
  if (!cameras.empty()) {
    followed = followedTarget(cameras.back()->object());
    const CameraView seen = cameraView(*cameras.back(), aspect);
    scene.hasCamera = true;
    scene.view = seen.view;
    scene.projection = seen.projection;
    scene.cameraPosition = seen.position;
    scene.nearClip = seen.nearClip;
    scene.farClip = seen.farClip;
  }

  std::vector<PointLightDraw> lamps;
  for (const Ref<Light>& light : engine.findComponents<Light>()) {
    if (!light->enabled() || light->type != LightType::Point) continue;
    const Color c = linearFromSrgb(light->color);
    lamps.push_back({light->object().transform().position(), glm::vec3(c.r, c.g, c.b) * light->intensity, light->range});
  }
  if (scene.hasCamera)
    scene.pointLights = selectPointLights(lamps, scene.projection * scene.view, scene.cameraPosition);

  looks.beginFrame(engine.time());
  // A part of the followed figure the camera came close to (pulled in by a wall) is left out: a
  // shape whole, a rigged figure's mesh by mesh, so the view never fills with the inside of a head.
  const float clearance = kFigureClearance + scene.nearClip;
  auto tooClose = [&](const ShapeDraw& d) { return reaches(d.model, scene.cameraPosition, clearance); };
  for (const Ref<Shape>& shape : engine.findComponents<Shape>()) {
    if (!shape->enabled()) continue;
    const size_t first = scene.shapes.size();
    addPosedShape(*shape, looks, scene.shapes);
    if (followed && isUnder(shape->object(), *followed) &&
        std::any_of(scene.shapes.begin() + static_cast<std::ptrdiff_t>(first), scene.shapes.end(), tooClose))
      scene.shapes.resize(first);
  }
  // Of a rigged figure's head the follow camera itself says when it is too close (Figure::hideHead).
  std::vector<bool> ofHead;
  for (const Ref<Figure>& figure : engine.findComponents<Figure>()) {
    if (!figure->enabled()) continue;
    const size_t first = scene.shapes.size();
    const bool near = followed && isUnder(figure->object(), *followed);
    ofHead.clear();
    appendFigure(*figure, looks, scene.shapes, near ? &ofHead : nullptr);
    if (!near) continue;
    size_t kept = first;
    for (size_t i = first; i < scene.shapes.size(); ++i)
      if (ofHead[i - first] || !tooClose(scene.shapes[i])) scene.shapes[kept++] = scene.shapes[i];
    scene.shapes.resize(kept);
  }
  for (ShapeDraw& d : scene.shapes) d.castsShadow = !d.seeThrough() && !lyingFlat(d.mesh, d.model);
  return scene;
}

FrameScene collectFrameScene(const Engine& engine, float aspect) {
  FrameLooks fresh;
  return collectFrameScene(engine, aspect, fresh);
}

}  // namespace hd
