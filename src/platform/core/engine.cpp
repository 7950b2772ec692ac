#include "platform/core/engine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/core/type_registry.h"
#include "platform/services/url_opener.h"

namespace hd {

namespace {

// Handles find their engine by its id in a table indexed by id, which grows in chunks as engines are
// made. Ids are never reused and chunks are never moved or freed, so a lookup from any thread takes
// no lock: 8 bytes for every engine made in the process. The first chunk is static and read without
// the chunk table, so the common case (fewer than 4,096 engines made) costs one load.
constexpr uint32_t kChunkBits = 12;
constexpr uint32_t kChunkSize = 1u << kChunkBits;
using EngineChunk = std::array<std::atomic<Engine*>, kChunkSize>;
EngineChunk gFirstChunk{};
std::array<std::atomic<EngineChunk*>, (1u << (32 - kChunkBits))> gEngineChunks{&gFirstChunk};
std::mutex gEngineChunksMutex;
// Longer frames than this would overflow the nanosecond clock within a few frames.
constexpr double kLongestFrameSeconds = 1e6;
std::atomic<uint32_t> gNextEngineId{1};

uint32_t takeEngineId() {
  uint32_t id = gNextEngineId.load();
  do {
    if (id == 0) throw std::length_error("hd::Engine: every engine id has been used in this process");
  } while (!gNextEngineId.compare_exchange_weak(id, id + 1));
  return id;
}

std::atomic<Engine*>& engineEntry(uint32_t id) {
  std::atomic<EngineChunk*>& slot = gEngineChunks[id >> kChunkBits];
  EngineChunk* chunk = slot.load(std::memory_order_acquire);
  if (!chunk) {
    std::lock_guard lock(gEngineChunksMutex);
    chunk = slot.load(std::memory_order_acquire);
    if (!chunk) {
      chunk = new EngineChunk{};  // kept for the life of the process: lookups may read it at any time
      slot.store(chunk, std::memory_order_release);
    }
  }
  return (*chunk)[id & (kChunkSize - 1)];
}

// Appends `o` and its descendants, depth-first.
void collectTree(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (SceneObject* c : o->children()) collectTree(c, out);
}
}  // namespace

namespace detail {
SceneObject* resolveObject(SlotId id) {
  Engine* e = Engine::byId(id.engine);
  return e ? e->resolveObject(id) : nullptr;
}
Component* resolveComponent(SlotId id) {
  Engine* e = Engine::byId(id.engine);
  return e ? e->resolveComponent(id) : nullptr;
}
void throwMissing(const char* what) {
  throw MissingReference(std::string("the ") + what + " this reference points to has been destroyed");
}
}  // namespace detail

Engine::Engine()
    : id_(takeEngineId()),
      prefs_(Preferences::inMemory(log_)),
      app_(std::make_unique<Application>(AppConfig{}, std::make_unique<RecordingUrlOpener>(), log_)),
      scheduler_(*this),
      scenes_(*this) {
  engineEntry(id_).store(this, std::memory_order_release);
}

Engine::~Engine() {
  scheduler_.clear();
  std::vector<SceneObject*> all = roots();
  destroyTrees(all);
  scheduler_.clear();
  graveyard_.clear();
  engineEntry(id_).store(nullptr, std::memory_order_release);
}

Engine* Engine::byId(uint32_t id) {
  if (id < kChunkSize) return gFirstChunk[id].load(std::memory_order_acquire);
  const EngineChunk* chunk = gEngineChunks[id >> kChunkBits].load(std::memory_order_acquire);
  return chunk ? (*chunk)[id & (kChunkSize - 1)].load(std::memory_order_acquire) : nullptr;
}

void Engine::setTimeScale(double scale) { time_.timeScale = std::max(0.0, scale); }

// ---------------------------------------------------------------------------------------------------
// The frame. Each step is described in docs/engine.md, "The frame".

void Engine::runFrame(double frameSeconds) {
  // 1. Time.
  ++time_.frame;
  log_.setFrame(time_.frame);
  if (!(frameSeconds >= 0 && frameSeconds <= kLongestFrameSeconds)) {  // also NaN
    log_.error("runFrame: frame time {} s is not a time the engine can step; the frame is a zero step", frameSeconds);
    frameSeconds = 0;
  }
  time_.unscaledDeltaNs = secondsToNs(frameSeconds);
  const double scale = suspended_ ? 0.0 : time_.timeScale;
  time_.deltaNs = static_cast<int64_t>(std::llround(static_cast<double>(time_.unscaledDeltaNs) * scale));
  time_.deltaSeconds = static_cast<float>(nsToSeconds(time_.deltaNs));
  time_.unscaledTimeNs += time_.unscaledDeltaNs;
  time_.gameTimeNs += time_.deltaNs;
  physicsAccumulatorNs_ += time_.deltaNs;

  runPendingStarts();                                        // 2.
  runPhysicsSteps();                                         // 3.
  runInput();                                                // 4.
  runPendingStarts();                                        // 5.
  runFrameHooks();                                           // 6.
  scheduler_.resumeDue();                                    // 7.
  forEachSystem([](EngineSystem& s) { s.advance(); });       // 8.
  endOfFrame();                                              // 9.
  runWorkerTasks();                                          // between 9 and 10.
}

// One hook over a whole list, as guarded() would run it for each entry, but with the guard around
// the loop rather than around each call: a throwing hook is reported and the pass goes on with the
// next entry, and the calls that do not throw cost no more than a plain loop of virtual calls plus
// the readiness test. The list does not change during the pass.
template <class Call>
void Engine::runHookPass(const std::vector<Component*>& list, const char* hook, Call call) {
  const size_t n = list.size();
  size_t i = 0;
  HookScope scope(hookDepth_);
  while (i < n) {
    try {
      for (; i < n; ++i) {
        Component* c = list[i];
        if (c->readyForHooks()) call(c);
      }
    } catch (const std::exception& e) {
      reportHookError(list[i++], hook, e.what());
    } catch (...) {
      reportHookError(list[i++], hook, "unknown exception");
    }
  }
}

void Engine::runPendingStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = resolveComponent(startQueue_[i]);
    if (!c) continue;
    c->startQueued_ = false;
    if (c->hookState_.started || !c->hookState_.activated || !c->hookState_.enabled || c->object_->beingDestroyed_) continue;
    c->hookState_.started = true;
    guarded(*c, "onStart", [c] { c->onStart(); });
  }
  startQueue_.clear();
}

void Engine::setPhysicsPhaseNs(int64_t ns) { physicsAccumulatorNs_ = std::clamp<int64_t>(ns, 0, kPhysicsStepNs - 1); }

void Engine::runPhysicsSteps() {
  int64_t steps = physicsAccumulatorNs_ / kPhysicsStepNs;
  physicsAccumulatorNs_ %= kPhysicsStepNs;
  steps = std::min<int64_t>(steps, kMaxPhysicsSteps);
  for (int64_t s = 0; s < steps; ++s) {
    order();
    if (hookListsDirty_) rebuildOrder();
    time_.inPhysicsStep = true;
    runHookPass(physicsHooks_, "onPhysicsStep", [](Component* c) { c->onPhysicsStep(); });
    forEachSystem([](EngineSystem& sys) { sys.physicsStep(0.02); });
    time_.inPhysicsStep = false;
  }
}

void Engine::runInput() {
  forEachSystem([](EngineSystem& s) { s.sampleInput(); });
  std::vector<std::function<void()>> input;
  input.swap(inputQueue_);
  for (auto& fn : input) runGuarded(nullptr, "input", fn);
  std::vector<Posted> posted;
  {
    std::lock_guard lock(postedMutex_);
    posted.swap(posted_);
  }
  for (auto& p : posted) {
    if (!p.hasOwner) {
      runGuarded(nullptr, "notification", p.fn);
    } else if (Component* c = resolveComponent(p.owner)) {
      guarded(*c, "notification", p.fn);
    }
  }
}

void Engine::runFrameHooks() {
  order();
  if (hookListsDirty_) rebuildOrder();
  // The list is not rebuilt during the pass: objects made meanwhile start next time; destroyed
  // ones keep their storage until the end of the frame and fail the checks below.
  runHookPass(frameHooks_, "onFrame", [](Component* c) { c->onFrame(); });
}


void Engine::endOfFrame() {
  auto carryOutDestroys = [this] {
    while (!pendingDestroy_.empty()) {
      std::vector<ObjectRef> batch;
      batch.swap(pendingDestroy_);
      for (ObjectRef r : batch)
        if (SceneObject* o = r.get()) destroyTrees({o});
    }
  };
  carryOutDestroys();
  scenes_.endOfFrame();
  carryOutDestroys();
  collectGarbage();
}

void Engine::runOnWorker(const Component& owner, std::function<void()> work, const char* name) {
  workerTasks_.push_back({owner.slot_, time_.frame, name, std::move(work)});
}

// The tasks run one after another on one thread made for them; the main thread joins it, which is
// what makes the owners' fields safe to read again afterwards.
void Engine::runWorkerTasks() {
  if (workerTasks_.empty()) return;
  std::vector<WorkerTask> due;
  std::erase_if(workerTasks_, [&](WorkerTask& t) {
    if (t.frame >= time_.frame) return false;
    Component* c = resolveComponent(t.owner);
    if (c && !c->object_->beingDestroyed_) due.push_back(std::move(t));
    return true;
  });
  if (due.empty()) return;
  std::thread worker([this, &due] {
    for (WorkerTask& t : due) {
      Component* c = resolveComponent(t.owner);
      try {
        t.work();
      } catch (const std::exception& e) {
        reportHookError(c, t.name, e.what());
      } catch (...) {
        reportHookError(c, t.name, "unknown exception");
      }
    }
  });
  worker.join();
}

std::vector<ObjectRef> Engine::takeMovedObjects() {
  std::vector<ObjectRef> out;
  out.swap(moved_);
  for (ObjectRef r : out)
    if (SceneObject* o = r.get()) o->movedNoted_ = false;
  return out;
}

void Engine::forEachSystem(const std::function<void(EngineSystem&)>& fn) {
  for (auto& s : systems_) fn(*s);
}

EngineSystem& Engine::addSystem(std::unique_ptr<EngineSystem> system) {
  systems_.push_back(std::move(system));
  return *systems_.back();
}

void Engine::queueInput(std::function<void()> fn) { inputQueue_.push_back(std::move(fn)); }

void Engine::post(const Component* owner, std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back({owner ? owner->slot_ : SlotId{}, owner != nullptr, std::move(fn)});
}

void Engine::reportHookError(const Component* c, const char* hook, const char* what) {
  log_.error("{}.{}: {}", c ? std::string_view(c->typeName()) : std::string_view("Engine"), hook, what);
}

// ---------------------------------------------------------------------------------------------------
// Objects and their slots.

SlotId Engine::registerObject(std::unique_ptr<SceneObject> object) {
  const ObjectPool::Handle h = objects_.acquire();
  SceneObject& o = *object;
  objects_[h.index] = std::move(object);
  o.engine_ = this;
  o.slot_ = {id_, h.index, h.generation};
  return o.slot_;
}

void Engine::registerComponent(Component& c) {
  const ComponentPool::Handle h = components_.acquire();
  components_[h.index] = &c;
  c.slot_ = {id_, h.index, h.generation};
  c.engine_ = this;
  ++componentsRegistered_;
  hookListsDirty_ = true;
}

ObjectRef Engine::createObject(std::string name, SceneObject* parent) {
  SlotId id = registerObject(SceneObject::makeDetached(std::move(name)));
  SceneObject& o = *resolveObject(id);
  if (parent) {
    o.parent_ = parent;
    parent->children_.push_back(&o);
    o.activeInHierarchy_ = parent->activeInHierarchy_;
    o.keptAcrossLoads_ = parent->keptAcrossLoads_;
  } else {
    sceneRoots_.push_back(&o);
    o.activeInHierarchy_ = true;
  }
  markOrderDirty();
  return o.ref();
}

std::vector<ObjectRef> Engine::adopt(SceneBuild& build, SceneObject* parent) {
  for (auto& o : build.objects) {
    SceneObject* raw = o.get();
    raw->activeInHierarchy_ = false;
    registerObject(std::move(o));
    for (auto& c : raw->components_) registerComponent(*c);
  }
  build.objects.clear();
  std::vector<ObjectRef> roots;
  for (SceneObject* r : build.roots) {
    if (parent) {
      r->parent_ = parent;
      parent->children_.push_back(r);
      r->keptAcrossLoads_ = parent->keptAcrossLoads_;
    } else {
      sceneRoots_.push_back(r);
    }
    roots.push_back(r->ref());
  }
  markOrderDirty();
  for (auto& link : build.links) link();
  build.links.clear();
  return roots;
}

std::vector<ObjectRef> Engine::instantiate(SceneBuild build, SceneObject* parent) {
  std::vector<SceneObject*> roots = build.roots;
  std::vector<ObjectRef> refs = adopt(build, parent);
  if (!parent || parent->activeInHierarchy_) activateTrees(roots);
  return refs;
}

void Engine::keepAcrossLoads(ObjectRef ref) {
  SceneObject* o = ref.get();
  if (!o) return;
  if (o->parent_) {
    log_.warning("keepAcrossLoads: '{}' is not a root object; only root objects are kept", o->path());
    return;
  }
  if (o->keptAcrossLoads_) return;
  std::erase(sceneRoots_, o);
  keptRoots_.push_back(o);
  std::vector<SceneObject*> tree;
  collectTree(o, tree);
  for (SceneObject* t : tree) t->keptAcrossLoads_ = true;
  markOrderDirty();
}

void Engine::reparented(SceneObject& o, SceneObject* oldParent) {
  bool kept = oldParent ? oldParent->keptAcrossLoads_ : o.keptAcrossLoads_;
  if (!oldParent) {
    std::erase(sceneRoots_, &o);
    std::erase(keptRoots_, &o);
  }
  if (!o.parent_) (kept ? keptRoots_ : sceneRoots_).push_back(&o);
  bool nowKept = o.parent_ ? o.parent_->keptAcrossLoads_ : kept;
  std::vector<SceneObject*> tree;
  collectTree(&o, tree);
  for (SceneObject* t : tree) t->keptAcrossLoads_ = nowKept;
  markOrderDirty();
  bool shouldBeActive = o.activeSelf_ && (!o.parent_ || o.parent_->activeInHierarchy_);
  if (shouldBeActive && !o.activeInHierarchy_)
    activateSubtree(o);
  else if (!shouldBeActive && o.activeInHierarchy_)
    deactivateSubtree(o);
}

std::vector<SceneObject*> Engine::roots() const {
  std::vector<SceneObject*> out = sceneRoots_;
  out.insert(out.end(), keptRoots_.begin(), keptRoots_.end());
  return out;
}

const std::vector<SceneObject*>& Engine::order() const {
  if (orderDirty_) {
    order_.clear();
    for (SceneObject* r : sceneRoots_) collectTree(r, order_);
    for (SceneObject* r : keptRoots_) collectTree(r, order_);
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->order_ = static_cast<uint32_t>(i);
    orderDirty_ = false;
    const_cast<Engine*>(this)->hookListsDirty_ = true;
  }
  return order_;
}

const std::vector<SlotId>& Engine::componentsOfType(const std::type_info& type,
                                                   bool (*matches)(const Component&)) const {
  TypeSearch* search = nullptr;
  for (TypeSearch& s : typeSearches_)
    if (s.type == &type) search = &s;
  if (!search)  // the same type's type_info may have another address in another library
    for (TypeSearch& s : typeSearches_)
      if (*s.type == type) search = &s;
  if (!search) search = &typeSearches_.emplace_back(TypeSearch{&type, ~hierarchyVersion_, {}});
  if (search->version != hierarchyVersion_) {
    search->found.clear();
    for (SceneObject* o : order())
      if (o->activeInHierarchy_)
        for (auto& c : o->components_)
          if (matches(*c)) search->found.push_back(c->slot_);
    search->version = hierarchyVersion_;
  }
  return search->found;
}

void Engine::rebuildOrder() const {
  frameHooks_.clear();
  physicsHooks_.clear();
  for (SceneObject* o : order())
    for (auto& c : o->components_) {
      if (c->hooks_ & kHookFrame) frameHooks_.push_back(c.get());
      if (c->hooks_ & kHookPhysicsStep) physicsHooks_.push_back(c.get());
    }
  const_cast<Engine*>(this)->hookListsDirty_ = false;
}

// ---------------------------------------------------------------------------------------------------
// Activation, deactivation, destruction.

void Engine::queueStart(Component& c) {
  if (c.startQueued_ || c.hookState_.started) return;
  c.startQueued_ = true;
  startQueue_.push_back(c.slot_);
}

void Engine::activateTrees(const std::vector<SceneObject*>& roots) {
  // (a) The subtrees' active-in-hierarchy state, and which objects just became active.
  std::vector<SceneObject*> woke;
  std::vector<SceneObject*> stack;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    bool parentActive = !o->parent_ || o->parent_->activeInHierarchy_;
    if (!o->activeSelf_ || !parentActive || o->destroyed_) continue;
    if (!o->activeInHierarchy_) {
      o->activeInHierarchy_ = true;
      woke.push_back(o);
    }
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  if (!woke.empty()) ++hierarchyVersion_;
  HookScope scope(hookDepth_);
  auto live = [](SceneObject* o) { return o->activeInHierarchy_ && !o->destroyed_ && !o->beingDestroyed_; };
  // (b) On-creation for every component that never had it.
  for (SceneObject* o : woke)
    for (size_t i = 0; i < o->components_.size() && live(o); ++i) {
      Component* c = o->components_[i].get();
      if (c->created_) continue;
      c->created_ = true;
      guarded(*c, "onCreate", [c] { c->onCreate(); });
    }
  // (c) On-activation, which queues before-the-first-frame.
  for (SceneObject* o : woke)
    for (size_t i = 0; i < o->components_.size() && live(o); ++i) {
      Component* c = o->components_[i].get();
      if (!c->created_ || c->hookState_.activated) continue;
      c->hookState_.activated = true;
      guarded(*c, "onActivate", [c] { c->onActivate(); });
      queueStart(*c);
    }
}

void Engine::deactivateSubtree(SceneObject& root) {
  std::vector<SceneObject*> tree;
  collectTree(&root, tree);
  std::vector<SceneObject*> slept;
  for (SceneObject* o : tree)
    if (o->activeInHierarchy_) {
      o->activeInHierarchy_ = false;
      slept.push_back(o);
    }
  if (!slept.empty()) ++hierarchyVersion_;
  HookScope scope(hookDepth_);
  for (SceneObject* o : slept)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (!c->hookState_.activated) continue;
      c->hookState_.activated = false;
      guarded(*c, "onDeactivate", [c] { c->onDeactivate(); });
    }
  for (SceneObject* o : slept) {
    for (auto& c : o->components_) scheduler_.endSequencesOf(*c);
    forEachSystem([o](EngineSystem& s) { s.objectDeactivated(*o); });
  }
}

void Engine::destroy(ObjectRef ref) {
  SceneObject* o = ref.get();
  if (!o || o->beingDestroyed_) return;
  std::vector<SceneObject*> tree;
  collectTree(o, tree);
  for (SceneObject* t : tree) {
    t->beingDestroyed_ = true;
    for (auto& c : t->components_) c->hookState_.dying = true;
  }
  pendingDestroy_.push_back(ref);
}

void Engine::destroyImmediate(ObjectRef ref) {
  if (SceneObject* o = ref.get()) destroyTrees({o});
  if (hookDepth_ == 0) collectGarbage();
}

void Engine::destroyTrees(const std::vector<SceneObject*>& roots) {
  // A switch tears down every object of a scene: each pass below touches each object or component
  // once, so the passes are few and the later ones walk a flat list of the components (a scene of
  // 100,000 objects no longer fits in the caches, and every pass over it is a pass over memory).
  std::vector<SceneObject*> tree;
  std::vector<SceneObject*> parents;
  bool anyRoot = false;
  for (SceneObject* r : roots) {
    if (r->destroyed_) continue;
    collectTree(r, tree);
    if (r->parent_)
      parents.push_back(r->parent_);
    else
      anyRoot = true;
  }
  if (tree.empty()) return;
  std::vector<SceneObject*> wasActive;
  std::vector<Component*> dying;      // every component of the trees, depth-first
  std::vector<Component*> owners;     // those owning sequences or repeating calls
  std::vector<uint32_t> objectSlots;  // the objects' slots, released last
  dying.reserve(tree.size());
  objectSlots.reserve(tree.size());
  for (SceneObject* o : tree) {
    o->destroyed_ = true;
    o->beingDestroyed_ = true;
    if (o->activeInHierarchy_) wasActive.push_back(o);
    o->activeInHierarchy_ = false;
    objectSlots.push_back(o->slot_.index);
    for (auto& c : o->components_) {
      c->hookState_.dying = true;
      dying.push_back(c.get());
      if (c->ownedSequences_ || c->ownedRepeats_) owners.push_back(c.get());
    }
  }
  // Unlinked in one pass per list, not one search per root: a scene switch removes every root.
  auto isDestroyed = [](const SceneObject* o) { return o->destroyed_; };
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (SceneObject* p : parents) std::erase_if(p->children_, isDestroyed);
  if (anyRoot) {
    std::erase_if(sceneRoots_, isDestroyed);
    std::erase_if(keptRoots_, isDestroyed);
  }
  markOrderDirty();
  HookScope scope(hookDepth_);
  for (Component* c : owners) {
    scheduler_.endSequencesOf(*c);
    scheduler_.cancelRepeatsOf(*c);
  }
  const uint64_t registeredBefore = componentsRegistered_;
  for (Component* c : dying) {
    if (!c->hookState_.activated) continue;
    c->hookState_.activated = false;
    guarded(*c, "onDeactivate", [c] { c->onDeactivate(); });
  }
  for (SceneObject* o : wasActive) forEachSystem([o](EngineSystem& s) { s.objectDeactivated(*o); });
  for (Component* c : dying)
    if (c->created_) guarded(*c, "onDestroy", [c] { c->onDestroy(); });
  // Handles test absent from here on; the storage waits for a safe point. Components the hooks
  // added to these objects (they get no hook) are released with them.
  const bool added = componentsRegistered_ != registeredBefore;
  for (Component* c : dying) {
    if (!systems_.empty()) forEachSystem([c](EngineSystem& s) { s.componentDestroyed(*c); });
    components_.release(c->slot_.index);
  }
  if (added)
    for (SceneObject* o : tree)
      for (auto& c : o->components_)
        if (components_.get({c->slot_.index, c->slot_.generation})) {
          forEachSystem([&c](EngineSystem& s) { s.componentDestroyed(*c); });
          components_.release(c->slot_.index);
        }
  for (uint32_t index : objectSlots) graveyard_.push_back(objects_.release(index));
  hookListsDirty_ = true;
}

void Engine::unloadScene() {
  std::vector<SceneObject*> roots = sceneRoots_;
  destroyTrees(roots);
}

void Engine::collectGarbage() {
  if (hookDepth_ == 0) graveyard_.clear();
}

// ---------------------------------------------------------------------------------------------------
// Searches.

ObjectRef Engine::findWithTag(std::string_view tag) const {
  for (SceneObject* o : order())
    if (o->activeInHierarchy_ && o->tag_ == tag) return o->ref();
  return {};
}

std::vector<ObjectRef> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<ObjectRef> out;
  for (SceneObject* o : order())
    if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o->ref());
  return out;
}

ObjectRef Engine::find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (SceneObject* r : roots())
    if (r->name() == rootName)
      if (SceneObject* o = rest.empty() ? r : r->findChild(rest)) return o->ref();
  return {};
}

}  // namespace hd
