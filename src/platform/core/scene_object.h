// A scene object: name, tag, layer, own active flag, parent and ordered children, a transform and an
// ordered list of components. Objects live in their engine and are reached through ObjectRef handles.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace hd {

class Engine;
struct TypeInfo;

namespace detail {
template <class T>
uint32_t hookBitsOf() {
  uint32_t bits = 0;
  if constexpr (!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>) bits |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>) bits |= kHookPhysicsStep;
  return bits;
}
}  // namespace detail

class alignas(64) SceneObject {
 public:
  /// A free-standing object that belongs to no engine yet (scene builds make these; Engine::adopt
  /// takes them in). Game code creates objects with Engine::createObject.
  static std::unique_ptr<SceneObject> makeDetached(std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  /// Collision layer, 0-31.
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its parents active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activates or deactivates the object, running the hooks of its subtree at once.
  void setActive(bool active);
  /// Marked by a deferred destroy; gone at the end of the frame.
  bool beingDestroyed() const { return beingDestroyed_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// Null for a root object.
  SceneObject* parent() const { return parent_; }
  const std::vector<SceneObject*>& children() const { return children_; }
  /// Moves the object under `parent` (null: to the scene's roots), last among its siblings. Keeps its
  /// world place when `keepWorld`. Activation follows the new parent's state.
  void setParent(SceneObject* parent, bool keepWorld = true);
  /// The descendant at a "/"-separated path of names below this object, or nullptr.
  SceneObject* findChild(std::string_view path) const;
  /// Names from the root down, "/"-separated; used in messages.
  std::string path() const;

  ObjectRef ref() const { return ObjectRef(slot_); }
  /// Asks the engine to record this object whenever its transform (or a parent's, for objects
  /// watched together with their parents) is set; see Engine::takeMovedObjects.
  void watchMoves() { watchMoves_ = true; }
  /// Called by the transform when it is set.
  void noteMoved();
  /// Place in the engine's depth-first order; current after Engine::order().
  uint32_t depthFirstIndex() const { return order_; }
  Engine* engine() const { return engine_; }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Adds a component of type T; its hooks run at once when the object is active in the hierarchy.
  template <class T, class... A>
  Ref<T> addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    attach(std::move(c), detail::hookBitsOf<T>(), nullptr);
    return raw->template ref<T>();
  }
  /// Adds a component made by a type registry factory.
  Component& addComponent(std::unique_ptr<Component> c, uint32_t hookBits, const TypeInfo* type);

  /// The first component of type T on this object (enabled or not), or an empty handle.
  template <class T>
  Ref<T> getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t->template ref<T>();
    return {};
  }
  template <class T>
  std::vector<Ref<T>> getComponents() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t->template ref<T>());
    return out;
  }
  /// This object's, then its descendants' (depth-first) first component of type T. Inactive
  /// descendants are searched only when `includeInactive`.
  template <class T>
  Ref<T> getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return {};
    if (auto r = getComponent<T>()) return r;
    for (auto* child : children_)
      if (auto r = child->getComponentInChildren<T>(includeInactive)) return r;
    return {};
  }

 private:
  friend class Engine;
  friend class Hierarchy;
  explicit SceneObject(std::string name);
  void attach(std::unique_ptr<Component> c, uint32_t hookBits, const TypeInfo* type);

  // What the engine's passes over a whole scene read and write (activation, destruction) fills the
  // object's first cache line (the class is aligned to one), so such a pass touches one line an object.
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool beingDestroyed_ = false;
  bool destroyed_ = false;      // handles already test absent; storage waits to be freed
  bool keptAcrossLoads_ = false;
  bool watchMoves_ = false;
  bool movedNoted_ = false;  // in the engine's list of moved objects
  SlotId slot_{};
  uint32_t order_ = 0;  // depth-first index, valid while the engine's order is clean
  int layer_ = 0;
  Engine* engine_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
};

}  // namespace hd
