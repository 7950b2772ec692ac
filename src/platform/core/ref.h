// Handles to scene objects and components. A handle holds an engine id, a slot index and a generation;
// once its target is destroyed (or its engine is gone) it tests absent, and calling through it throws
// MissingReference instead of touching freed memory.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace hd {

class Engine;
class SceneObject;
class Component;

/// Thrown when code calls through a handle whose target no longer exists.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

/// Where a handle points: which engine, which slot, which generation of that slot.
struct SlotId {
  uint32_t engine = 0;
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot
  bool operator==(const SlotId&) const = default;
};

namespace detail {
SceneObject* resolveObject(SlotId id);
Component* resolveComponent(SlotId id);
[[noreturn]] void throwMissing(const char* what);
}  // namespace detail

/// A handle to a scene object (and its transform).
class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(SlotId id) : id_(id) {}

  /// The object, or nullptr once it is destroyed.
  SceneObject* get() const { return detail::resolveObject(id_); }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* operator->() const { return &**this; }
  SceneObject& operator*() const {
    SceneObject* o = get();
    if (!o) detail::throwMissing("scene object");
    return *o;
  }
  SlotId id() const { return id_; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }

 private:
  SlotId id_{};
};

/// A handle to a component of type T (or a type derived from it).
template <class T>
class Ref {
 public:
  Ref() = default;
  /// Only the engine makes handles from slot ids; it has checked the type.
  static Ref fromSlot(SlotId id) {
    Ref r;
    r.id_ = id;
    return r;
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  /// The component, or nullptr once it is destroyed.
  T* get() const { return static_cast<T*>(detail::resolveComponent(id_)); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* c = get();
    if (!c) detail::throwMissing("component");
    return *c;
  }
  /// The same component as a U, or an empty handle when it is not one.
  template <class U>
  Ref<U> as() const {
    T* c = get();
    return c && dynamic_cast<U*>(c) ? Ref<U>::fromSlot(id_) : Ref<U>();
  }
  SlotId id() const { return id_; }
  template <class U>
  bool operator==(const Ref<U>& o) const { return id_ == o.id(); }

 private:
  SlotId id_{};
};

}  // namespace hd
