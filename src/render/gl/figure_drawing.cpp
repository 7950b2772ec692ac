/*
 * Turns one figure into entries appended to the caller's draw list. The motion comes first from
 * FrameLooks, which must already have begun the frame, then takes the seat and arm reaches,
 * because poseFigure reads it whole to fill the bone matrices. One pass over the bones then emits
 * solids and the face. The matrix and flag buffers are thread-local and reused from figure to
 * figure.
 */
#include "render/gl/figure_drawing.h"

#include <glm/ext/matrix_transform.hpp>

#include "platform/animation/animation_animator.h"
#include "platform/animation/animation_figure.h"
#include "platform/animation/animation_rig_layer.h"
#include "platform/animation/figure_pose.h"
#include "platform/core/scene_object.h"
#include "render/gl/animated_looks.h"

namespace hd {
namespace {

bool declaresTalk(const Animator* animator) {
  const AnimatorController* c = animator ? animator->controller() : nullptr;
  const AnimatorParameter* p = c ? c->find("Talk") : nullptr;
  return p && p->kind == ParameterKind::Trigger;
}

// Moves each colour channel 45% of the way to the flush and keeps alpha: a channel of 0.8 with a
// flush of 0.4 gives 0.62.
Color flushed(Color skin) {
  constexpr float k = 0.45f;
  return {skin.r + (kAngryFlush.r - skin.r) * k, skin.g + (kAngryFlush.g - skin.g) * k,
          skin.b + (kAngryFlush.b - skin.b) * k, skin.a};
}

// The reaches of the rig layers at or under `object` that name an arm and a target, in the figure's
// space (`toFigure` takes world points there).
void collectReaches(const SceneObject& object, const glm::mat4& toFigure, std::vector<ArmReach>& out) {
  // An inactive object ends the search for its whole subtree.
  if (!object.activeInHierarchy()) return;
  for (const Ref<RigLayer>& layer : object.getComponents<RigLayer>()) {
    if (!layer->enabled() || !layer->arm) continue;
    const SceneObject* target = layer->target.get();
    if (!target) continue;
    // With an unrotated, unscaled figure standing at (2, 0, 4), a target at (2, 1, 5) becomes (0,
    // 1, 1).
    out.push_back({*layer->arm, glm::vec3(toFigure * glm::vec4(target->transform().position(), 1.0f)), layer->weight()});
  }
  for (const SceneObject* child : object.children()) collectReaches(*child, toFigure, out);
}

ShapeKind shapeKind(RigSolid solid) {
  switch (solid) {
    case RigSolid::Box: return ShapeKind::Box;
    case RigSolid::Sphere: return ShapeKind::Sphere;
    case RigSolid::Capsule: return ShapeKind::Capsule;
    case RigSolid::Cylinder: return ShapeKind::Cylinder;
  }
  return ShapeKind::Box;
}

uint64_t keyOf(const Figure& figure) {
  const SlotId id = figure.ref<Figure>().id();
  // The index is widened before the shift so its bits survive: index 3, generation 2 gives
  // 0x0000000300000002. A different generation in the same slot makes a different key, so it does
  // not pick up the remembered walk.
  return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

}  // namespace

bool drawnFromRig(const SceneObject& object) {
  for (const Ref<Figure>& f : object.getComponents<Figure>())
    if (f->enabled() && f->rig()) return true;
  return false;
}

void appendFigure(const Figure& figure, FrameLooks& looks, std::vector<ShapeDraw>& out, std::vector<bool>* ofHead) {
  const SceneObject& object = figure.object();
  const glm::mat4 stand = object.transform().localToWorld();
  const FigureRig* rig = figure.rig();
  const RigLook* look = figure.look();
  if (!rig || !look) {
    // The capsule mesh is centred on its origin, so it is raised by half its height, 0.8, to stand
    // on the object's origin.
    const glm::mat4 at = glm::translate(stand, {0.0f, kPlainFigureHeight / 2, 0.0f});
    appendShape(ShapeKind::Capsule, {0.45f, kPlainFigureHeight, 0.4f}, Color{0.6f, 0.6f, 0.62f, 1.0f}, false, at, out);
    if (ofHead) ofHead->resize(out.size(), false);
    return;
  }
  const Ref<Animator> animatorRef = object.getComponent<Animator>();
  // A disabled Animator counts as none: the figure is still posed, but its face stays calm and
  // shut.
  const Animator* animator = animatorRef && animatorRef->enabled() ? animatorRef.get() : nullptr;
  const float scale = look->height / rig->height;
  FigureMotion motion = looks.motion(animator, keyOf(figure), stand, look->height, scale);
  motion.seated = figure.seated;
  collectReaches(object, glm::inverse(stand), motion.reaches);

  thread_local std::vector<glm::mat4> bones;
  poseFigure(*rig, *look, motion, bones);

  // With the head hidden, so is every bone under it.
  thread_local std::vector<bool> hidden, underHead;
  hidden.assign(rig->bones.size(), false);
  underHead.assign(rig->bones.size(), false);
  const FigurePose face = animator ? looks.pose(*animator) : FigurePose{};
  for (size_t i = 0; i < rig->bones.size(); ++i) {
    const RigBone& b = rig->bones[i];
    // Reads the parent's flag from this same pass, so a rig must list parents before their
    // children. A negative parent is a root.
    underHead[i] = static_cast<int>(i) == rig->head || (b.parent >= 0 && underHead[b.parent]);
    hidden[i] = figure.hideHead && underHead[i];
    if (hidden[i]) continue;
    auto sized = look->sizes.find(static_cast<int>(i));
    const glm::vec3 size = sized != look->sizes.end() ? sized->second : b.size;
    // Must come before appendShape, which raises zero extents to 1e-4 and would draw a speck.
    if (size == glm::vec3(0.0f)) continue;
    auto color = look->colors.find(b.color);
    Color c = color != look->colors.end() ? color->second : Color{};
    const bool head = static_cast<int>(i) == rig->head;
    if (head && face.angry) c = flushed(c);
    const glm::mat4 solid = glm::translate(stand * bones[i], b.center);
    // Every part but the head is small on screen and drawn many times over: the coarse meshes do.
    appendShape(shapeKind(b.kind), size, c, false, solid, out, !head);
    // Face features are placed on a sphere's surface, so a head of another kind gets none. The
    // size has the same floor as the drawn solid, and the colour already includes the flush.
    if (head && b.kind == RigSolid::Sphere) appendFace(solid, glm::max(size, glm::vec3(1e-4f)), c, face, declaresTalk(animator), out);
    if (ofHead) ofHead->resize(out.size(), underHead[i]);
  }
}

}  // namespace hd
