/*
 * Keeps an object's place in the tree, its own active flag and its component list, and passes the
 * consequences of a change to the engine. Without an engine only the local state changes, so a
 * detached tree can be built with no hooks running. Attaching a component to an active object runs
 * its first hooks before the call returns.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"

namespace hd {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// The components go first, while the name, the tag and the transform they may read still exist.
SceneObject::~SceneObject() { components_.clear(); }

std::unique_ptr<SceneObject> SceneObject::makeDetached(std::string name) {
  return std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
}

void SceneObject::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void SceneObject::setActive(bool active) {
  if (destroyed_ || activeSelf_ == active) {
    return;
  }
  activeSelf_ = active;
  if (!engine_) return;
  // Under an inactive parent only the own flag changes, as the subtree stays inactive either way.
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  if (!parentActive) return;
  if (active)
    engine_->activateSubtree(*this);
  else
    engine_->deactivateSubtree(*this);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_ || parent == this || destroyed_) return;
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read while the old parent is still linked, to be set again under the new one; world scale is
  // not restored.
  glm::vec3 worldPos = transform_.position();
  glm::quat worldRot = transform_.rotation();
  SceneObject* old = parent_;
  if (old) std::erase(old->children_, this);
  parent_ = parent;
  if (parent) parent->children_.push_back(this);
  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
  }
  if (engine_) engine_->reparented(*this, old);
  // With keepWorld the setters above have already reported the move.
  if (!keepWorld) noteMoved();
}

void SceneObject::noteMoved() {
  if (!watchMoves_ || movedNoted_ || !engine_) return;
  movedNoted_ = true;
  engine_->noteMoved(*this);
}

// For "Arm/Hand" the first pass looks up "Arm" and leaves "Hand"; the second empties the path and
// ends the loop. An empty path gives this object. Of siblings with the same name only the first is
// followed.
SceneObject* SceneObject::findChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const SceneObject* next = nullptr;
    for (SceneObject* c : at->children_)
      if (c->name_ == name) {
        next = c;
        break;
      }
    at = next;
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c, uint32_t hookBits, const TypeInfo* type) {
  Component& ref = *c;
  attach(std::move(c), hookBits, type);
  return ref;
}

void SceneObject::attach(std::unique_ptr<Component> c, uint32_t hookBits, const TypeInfo* type) {
  Component& comp = *c;
  comp.object_ = this;
  comp.hooks_ = hookBits;
  comp.hookState_.dying = beingDestroyed_;
  comp.type_ = type ? type : TypeRegistry::instance().find(typeid(comp));
  components_.push_back(std::move(c));
  if (!engine_) return;
  engine_->registerComponent(comp);
  engine_->markOrderDirty();
  if (activeInHierarchy_ && !beingDestroyed_) {
    comp.created_ = true;
    engine_->guarded(comp, "onCreate", [&] { comp.onCreate(); });
    // onCreate can deactivate or destroy the object, or get this component activated already, so
    // the state is tested again to keep onActivate from running wrongly or twice.
    if (activeInHierarchy_ && !destroyed_ && comp.object_ && !comp.hookState_.activated) {
      comp.hookState_.activated = true;
      engine_->guarded(comp, "onActivate", [&] { comp.onActivate(); });
      engine_->queueStart(comp);
    }
  }
}

}  // namespace hd
