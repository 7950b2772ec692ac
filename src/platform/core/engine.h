// The engine: the scene graph, the frame loop, timed sequences, scenes and the services behaviours use.
// One Engine is one running game; tests make as many as they like.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/frame_time.h"
#include "platform/services/application.h"
#include "platform/text/log.h"
#include "platform/services/preferences.h"
#include "platform/core/ref.h"
#include "platform/scene/scene_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/slot_pool.h"

namespace hd {

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// Runs one frame of `frameSeconds` (headless: the fixed frame time). See docs/engine.md, "The frame".
  void runFrame(double frameSeconds);

  // Time
  const FrameTime& time() const { return time_; }
  double timeScale() const { return time_.timeScale; }
  /// Negative values count as 0.
  void setTimeScale(double scale);
  /// The game time carried over to the next frame's physics steps, below one step (0 to 20 ms): where
  /// the frames fall against the steps. A script sets it so that the same input meets the same steps
  /// however many frames came before; values outside the range are clamped.
  int64_t physicsPhaseNs() const { return physicsAccumulatorNs_; }
  void setPhysicsPhaseNs(int64_t ns);
  /// While suspended (a package's full-screen overlay covers the game: a shown ad), frames run on
  /// with a game delta of 0 whatever the time scale, and the virtual input takes nothing from its
  /// device. The time scale itself is left alone.
  bool suspended() const { return suspended_; }
  void setSuspended(bool suspended) { suspended_ = suspended; }

  // Objects
  /// A new active root object of the loaded scene (or a child of `parent`), with no components.
  ObjectRef createObject(std::string name, SceneObject* parent = nullptr);
  /// Takes in the objects of a build as roots of the loaded scene (or under `parent`), runs its link
  /// steps, then activates it. Returns the build's roots.
  std::vector<ObjectRef> instantiate(SceneBuild build, SceneObject* parent = nullptr);
  /// Deferred destruction: the object goes at the end of the frame.
  void destroy(ObjectRef object);
  /// Immediate destruction: handles to the object test absent on return.
  void destroyImmediate(ObjectRef object);
  /// Keeps a root object (and its subtree) across scene loads.
  void keepAcrossLoads(ObjectRef object);

  // Searches, all in depth-first order: the loaded scene's roots, then the kept objects.
  /// The first active object with `tag`.
  ObjectRef findWithTag(std::string_view tag) const;
  std::vector<ObjectRef> findAllWithTag(std::string_view tag) const;
  /// The object at a "/"-separated path of names from a root, active or not; the first match counts.
  ObjectRef find(std::string_view path) const;
  /// The first component of type T on an active object.
  template <class T>
  Ref<T> findComponent() const {
    const std::vector<SlotId>& found = componentsOfType(typeid(T), &isA<T>);
    return found.empty() ? Ref<T>{} : Ref<T>::fromSlot(found.front());
  }
  /// Every component of type T on an active object, depth-first. What a search found is kept per
  /// type until the hierarchy next changes, so a search asked at every step walks the scene once.
  template <class T>
  std::vector<Ref<T>> findComponents() const {
    const std::vector<SlotId>& found = componentsOfType(typeid(T), &isA<T>);
    std::vector<Ref<T>> out;
    out.reserve(found.size());
    for (const SlotId& id : found) out.push_back(Ref<T>::fromSlot(id));
    return out;
  }
  /// Every object in depth-first order (active or not).
  const std::vector<SceneObject*>& order() const;
  /// The loaded scene's roots, then the kept roots.
  std::vector<SceneObject*> roots() const;

  // Services
  Log& log() { return log_; }
  /// The preference store; in memory until the host hands over the one in the data folder.
  Preferences& prefs() { return prefs_; }
  void setPreferences(Preferences prefs) { prefs_ = std::move(prefs); }
  /// Identifier, URLs, quit, frame-rate cap, sleep time-out. Until the host sets one: the default
  /// settings with URLs recorded, not opened.
  Application& app() { return *app_; }
  void setApplication(std::unique_ptr<Application> app) { app_ = std::move(app); }
  SceneManager& scenes() { return scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  /// Adds a system; systems take part in the frame in the order added.
  EngineSystem& addSystem(std::unique_ptr<EngineSystem> system);
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
  /// The first system of type S, or nullptr.
  template <class S>
  S* findSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  /// Queues work for step 4 of the next frame that runs, in arrival order (UI clicks, script input).
  void queueInput(std::function<void()> fn);
  /// Safe from any thread: `fn` runs on the main thread at step 4, unless `owner` is destroyed first.
  void post(const Component* owner, std::function<void()> fn);

  /// Runs `work` on a worker thread, never inline: after step 9 of the next frame, while the main
  /// thread waits for it, so lines and frame numbers repeat exactly. Dropped when `owner` is destroyed
  /// (or being destroyed) by then. An escaping exception is one error line "<Type>.<name>: <what>".
  /// `work` may touch only what is safe from another thread (the log, thread-safe clients) and its
  /// owner's own fields that the main thread does not read meanwhile.
  void runOnWorker(const Component& owner, std::function<void()> work, const char* name = "worker");

  /// Runs `fn` as a hook of `c` named `hook`: an escaping exception writes "<Type>.<hook>: <what>" and
  /// ends only that call.
  template <class F>
  void guarded(const Component& c, const char* hook, F&& fn) {
    runGuarded(&c, hook, std::forward<F>(fn));
  }
  /// For systems that deliver trigger and contact hooks: runs `fn` guarded when `c` may get such a
  /// hook now (active, enabled, started, not being destroyed). Returns whether it ran.
  template <class F>
  bool deliverHook(Component& c, const char* hook, F&& fn) {
    if (!c.readyForHooks()) return false;
    guarded(c, hook, std::forward<F>(fn));
    return true;
  }

  /// The engine whose id a handle carries, or nullptr once it is gone.
  static Engine* byId(uint32_t id);
  uint32_t id() const { return id_; }

  /// The watched objects (SceneObject::watchMoves) whose transform was set since the last call.
  std::vector<ObjectRef> takeMovedObjects();

 private:
  // The engine's own parts reach its internals: objects and components (registration, activation,
  // moves, start queue), the scheduler (owners and error lines), the scene manager (the switch) and
  // handles (resolution). Game code, systems and tools use the public interface above.
  friend class SceneObject;
  friend class Component;
  friend class Scheduler;
  friend class SceneManager;
  friend SceneObject* detail::resolveObject(SlotId id);
  friend Component* detail::resolveComponent(SlotId id);

  using ObjectPool = SlotPool<std::unique_ptr<SceneObject>>;
  using ComponentPool = SlotPool<Component*>;
  struct WorkerTask {
    SlotId owner;
    int64_t frame;  // started in this frame
    const char* name;
    std::function<void()> work;
  };
  struct Posted {
    SlotId owner;
    bool hasOwner;
    std::function<void()> fn;
  };
  /// Counts a running hook (or a pass of them) for as long as it lives, however the hook ends: while
  /// any runs, destroyed objects keep their storage.
  class HookScope {
   public:
    explicit HookScope(int& depth) : depth_(depth) { ++depth_; }
    ~HookScope() { --depth_; }
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

   private:
    int& depth_;
  };

  SceneObject* resolveObject(SlotId id) const {
    const std::unique_ptr<SceneObject>* o = objects_.get({id.index, id.generation});
    return o ? o->get() : nullptr;
  }
  Component* resolveComponent(SlotId id) const {
    Component* const* c = components_.get({id.index, id.generation});
    return c ? *c : nullptr;
  }
  SlotId registerObject(std::unique_ptr<SceneObject> object);
  void registerComponent(Component& c);
  void queueStart(Component& c);
  void noteMoved(SceneObject& object) { moved_.push_back(object.ref()); }
  void markOrderDirty() {
    orderDirty_ = true;
    ++hierarchyVersion_;
  }
  template <class T>
  static bool isA(const Component& c) {
    if constexpr (std::is_same_v<T, Component>)
      return true;
    else
      return dynamic_cast<const T*>(&c) != nullptr;
  }
  /// The slots of the components on active objects that `matches`, depth-first (findComponents).
  const std::vector<SlotId>& componentsOfType(const std::type_info& type, bool (*matches)(const Component&)) const;
  void activateSubtree(SceneObject& root) { activateTrees({&root}); }
  void activateTrees(const std::vector<SceneObject*>& roots);
  void deactivateSubtree(SceneObject& root);
  void reparented(SceneObject& object, SceneObject* oldParent);
  void unloadScene();
  std::vector<ObjectRef> adopt(SceneBuild& build, SceneObject* parent);
  void destroyTrees(const std::vector<SceneObject*>& roots);

  /// Runs `fn`; an escaping exception writes "<Type>.<hook>: <what>" (`c`'s type, or "Engine" for
  /// work no component owns) and ends only that call.
  template <class F>
  void runGuarded(const Component* c, const char* hook, F&& fn);
  void reportHookError(const Component* c, const char* hook, const char* what);

  void runPendingStarts();
  void runPhysicsSteps();
  void runInput();
  void runFrameHooks();
  template <class Call>
  void runHookPass(const std::vector<Component*>& list, const char* hook, Call call);
  void endOfFrame();
  void runWorkerTasks();
  void rebuildOrder() const;
  void collectGarbage();
  void forEachSystem(const std::function<void(EngineSystem&)>& fn);

  uint32_t id_;
  FrameTime time_;
  int64_t physicsAccumulatorNs_ = 0;
  bool suspended_ = false;
  Log log_;
  Preferences prefs_;
  std::unique_ptr<Application> app_;
  Scheduler scheduler_;
  SceneManager scenes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  ObjectPool objects_;
  ComponentPool components_;
  std::vector<SceneObject*> sceneRoots_;
  std::vector<SceneObject*> keptRoots_;

  mutable bool orderDirty_ = true;
  // Changes whenever an object or component is added or destroyed, moved in the hierarchy,
  // activated or deactivated: what findComponents found is good while it stands.
  uint64_t hierarchyVersion_ = 0;
  struct TypeSearch {
    const std::type_info* type;
    uint64_t version;
    std::vector<SlotId> found;
  };
  mutable std::vector<TypeSearch> typeSearches_;
  bool hookListsDirty_ = true;
  mutable std::vector<SceneObject*> order_;
  mutable std::vector<Component*> frameHooks_;
  mutable std::vector<Component*> physicsHooks_;

  std::vector<SlotId> startQueue_;
  std::vector<ObjectRef> pendingDestroy_;
  std::vector<ObjectRef> moved_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;  // destroyed, freed at a safe point
  uint64_t componentsRegistered_ = 0;                    // ever, so destroyTrees sees additions
  std::vector<std::function<void()>> inputQueue_;
  std::mutex postedMutex_;
  std::vector<Posted> posted_;
  std::vector<WorkerTask> workerTasks_;
  int hookDepth_ = 0;
};

template <class F>
void Engine::runGuarded(const Component* c, const char* hook, F&& fn) {
  HookScope scope(hookDepth_);
  try {
    fn();
  } catch (const std::exception& e) {
    reportHookError(c, hook, e.what());
  } catch (...) {
    reportHookError(c, hook, "unknown exception");
  }
}

}  // namespace hd
