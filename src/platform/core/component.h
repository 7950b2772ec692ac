// The base of every component and behaviour: the hooks the engine calls, the enabled flag, and the
// timed sequences and repeating calls a behaviour owns.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <string>

#include "platform/core/component_slabs.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hd {

class Collider;
class SceneObject;
class Engine;
struct ScheduledSequence;
struct ScheduledRepeat;
struct TypeInfo;

/// Which hooks a component type overrides; the engine keeps per-hook lists so that types without an
/// every-frame or physics-step hook cost nothing in those passes.
enum HookBits : uint32_t {
  kHookFrame = 1u << 0,
  kHookPhysicsStep = 1u << 1,
};

/// Identifies a repeating call of a behaviour, for cancelling it.
using RepeatId = uint64_t;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Components live in slabs by size (component_slabs.h), side by side with others of their type.
  static void* operator new(std::size_t size) { return componentSlabs::allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { componentSlabs::release(p, size); }
  // Over-aligned types keep to the heap's aligned blocks.
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::size_t /*size*/, std::align_val_t align) noexcept {
    ::operator delete(p, align);  // the unsized form: clang declares the sized ones only on request
  }

  // Hooks, in the order and under the rules of docs/engine.md.
  virtual void onCreate() {}
  virtual void onActivate() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onTriggerEnter(const Ref<Collider>& /*other*/) {}
  virtual void onTriggerLeave(const Ref<Collider>& /*other*/) {}
  virtual void onContactBegin(const Ref<Collider>& /*other*/) {}
  virtual void onContactEnd(const Ref<Collider>& /*other*/) {}
  virtual void onDeactivate() {}
  virtual void onDestroy() {}

  /// The object this component is on. Valid for the component's whole life, hooks included.
  SceneObject& object() const { return *object_; }
  ObjectRef objectRef() const;
  /// The engine the component's object lives in; kept in the component (set when the engine takes
  /// it in) so that hooks reach the frame's time with one load. Only for components of an engine's
  /// objects, never of a detached one.
  Engine& engine() const { return *engine_; }
  /// The registered type name ("GameManager"), used in error lines and state dumps.
  const std::string& typeName() const;
  const TypeInfo* typeInfo() const { return type_; }

  /// Disabled components get no every-frame, physics-step, trigger or contact hooks (and no
  /// before-the-first-frame hook until enabled again); their sequences go on.
  bool enabled() const { return hookState_.enabled; }
  void setEnabled(bool enabled);
  /// Active in the hierarchy and enabled.
  bool isActiveAndEnabled() const;

  /// A handle to this component.
  template <class T = Component>
  Ref<T> ref() const { return Ref<T>::fromSlot(slot_); }

  /// Starts a timed sequence owned by this behaviour; its first step runs inside this call. Refused
  /// (an error line, nothing started) while the object is inactive. `name` appears in error lines.
  void startSequence(Sequence sequence, const char* name = "sequence");
  /// The same for a sequence that works on another behaviour, `subject` (a door that a doorway turns):
  /// it also ends, without resuming, once `subject` is destroyed or marked for destruction.
  void startSequence(Sequence sequence, const Component& subject, const char* name = "sequence");
  /// Ends every sequence this behaviour owns.
  void stopAllSequences();
  /// Calls `fn` after `first` seconds of game time, then every `period` seconds.
  RepeatId repeat(std::function<void()> fn, double first, double period, const char* name = "repeat");
  void cancelRepeat(RepeatId id);
  void cancelAllRepeats();

 private:
  friend class Engine;
  friend class SceneObject;
  friend class Scheduler;

  // The flags the hook passes test, side by side so that the test is one four-byte compare.
  struct HookState {
    bool enabled = true;
    bool activated = false;  // got onActivate and no onDeactivate since
    bool started = false;    // got onStart
    bool dying = false;      // its object is being destroyed (marked, or going now)
  };
  static_assert(sizeof(HookState) == sizeof(uint32_t));

  /// May get every-frame, physics-step, trigger and contact hooks now. Reads only this component's
  /// own flags (activated implies the object is active in the hierarchy) so the per-frame passes
  /// touch nothing but the component.
  bool readyForHooks() const {
    constexpr uint32_t kReady = std::bit_cast<uint32_t>(HookState{true, true, true, false});
    return std::bit_cast<uint32_t>(hookState_) == kReady;
  }

  SceneObject* object_ = nullptr;
  Engine* engine_ = nullptr;  // the object's engine, from registration on
  const TypeInfo* type_ = nullptr;
  SlotId slot_{};
  uint32_t hooks_ = 0;
  HookState hookState_;
  bool created_ = false;    // got onCreate
  bool startQueued_ = false;
  // The heads of the scheduler's lists of what this behaviour owns (scheduler.h): its bookkeeping,
  // kept here so that ending an owner's share needs no lookup.
  mutable ScheduledSequence* ownedSequences_ = nullptr;
  mutable ScheduledRepeat* ownedRepeats_ = nullptr;
};

}  // namespace hd
