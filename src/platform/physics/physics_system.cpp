#include "platform/physics/physics_system.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/slot_pool.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics_mover.h"
#include "platform/physics/physics_shapes.h"
#include "platform/physics/rigid_body.h"

namespace hd {

namespace {

// Solids closer than this are in contact: resting bodies sit about this far apart or slightly
// inside one another.
constexpr float kContactOffset = 0.01f;
// Shapes this close count as touching (rounding of the closed-form tests).
constexpr float kTouch = 1e-5f;
constexpr int32_t kPending = -2;
// A batch of at least this many new leaves rebuilds a tree instead of settling it incrementally.
constexpr int kRebuildBatch = 64;
// How much larger than its shape the box is in which a moving collider's static candidates are looked
// for: about five steps of walking.
constexpr float kCandidateMargin = 0.5f;
// How much larger than its shape a moving collider's tree leaf is kept.
constexpr float kLeafMargin = 0.3f;

enum TreeId { kStaticTriggers, kStaticSolids, kMovers, kTreeCount };

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion bt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

btDbvtVolume volumeOf(const WorldShape& s) {
  const Aabb b = shapeBounds(s);
  return btDbvtVolume::FromMM(bt(b.min), bt(b.max));
}

// A Bullet shape of the collider's world size, posed by `pose` relative to whatever holds it.
std::unique_ptr<btCollisionShape> bulletShape(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box: return std::make_unique<btBoxShape>(bt(s.halfExtents));
    case ShapeKind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::Capsule: return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfSegment);
  }
  return nullptr;
}

// The world pose of a collider's Bullet shape (capsules stand along Bullet's y).
btTransform bulletPose(const WorldShape& s) {
  glm::quat r = s.rotation;
  if (s.kind == ShapeKind::Capsule) {
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const glm::vec3 local = glm::inverse(s.rotation) * s.axis;
    const float c = glm::dot(up, local);
    glm::quat toAxis{1.0f, 0.0f, 0.0f, 0.0f};
    if (c < -0.999999f) toAxis = glm::quat{0.0f, 1.0f, 0.0f, 0.0f};
    else if (c < 0.999999f) toAxis = glm::angleAxis(std::acos(c), glm::normalize(glm::cross(up, local)));
    r = s.rotation * toAxis;
  }
  return btTransform(bt(r), bt(s.center));
}

uint64_t slotKey(const SlotId& id) { return (uint64_t(id.index) << 32) | id.generation; }

}  // namespace

// One object pair as a moving object sees it at a step: the other object and, on each side, the first
// overlapping collider in depth-first order (what the other side's behaviours are handed).
struct PairRecord {
  uint64_t otherKey = 0;
  ObjectRef other;
  Ref<Collider> mine, theirs;
  uint64_t mineOrder = ~0ull, theirsOrder = ~0ull;
  bool otherOwnsTrigger = false;  // trigger pairs: the other side's trigger overlaps
  bool mineOwnsTrigger = false;
};

struct ColliderEntry {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  ObjectRef side;        // the object told of its pairs: its moving object, or its own
  int32_t mover = -1;    // index of the moving object it belongs to; -1 static
  uint32_t componentIndex = 0;
  int tree = -1;
  btDbvtNode* leaf = nullptr;
  WorldShape shape;
  // Moving colliders: the shape's bounds at the current step. Bullet's volume has no initial value.
  btDbvtVolume box = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
  // Static solids and kinematic stand-ins of moving objects without a body.
  std::unique_ptr<btCollisionShape> bulletShape;
  std::unique_ptr<btCollisionObject> bulletObject;
  // Moving colliders: the static colliders whose boxes meet a box somewhat larger than this one's,
  // found again when the collider leaves that box or the static trees change.
  btDbvtVolume candidateBox = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(0, 0, 0));
  uint64_t candidateEpoch = 0;
  // Shapes copied in, so that the test at each step reads nothing but this list.
  struct Candidate {
    int32_t index;
    WorldShape shape;
  };
  std::vector<Candidate> triggerCandidates, solidCandidates;
};

bool allFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool allFinite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct MoverEntry {
  ObjectRef ref;
  SceneObject* object = nullptr;  // checked against ref at every sync
  std::vector<std::pair<Ref<Component>, PhysicsMover*>> parts;  // its mover components
  std::vector<int32_t> colliders;
  std::vector<PairRecord> triggers, contacts;  // sorted by otherKey
  // This step's pairs of boxes with moving objects of a higher key: (own collider, other collider).
  std::vector<std::pair<int32_t, int32_t>> moverCandidates;
  Ref<RigidBody> body;
  bool ownsPresence = false;
  bool shapeDirty = true;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btRigidBody> rigid;
  bool rigidKinematic = false;
  glm::vec3 writtenPosition{0.0f};
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool reportedNonFinite = false;  // its error line is written once
};

// Bullet's world, except that a step does not work out the bounds of a static solid again: they are
// what it gave the solid's broadphase entry the first time, as long as the solid's pose and shape
// have not changed (its update revision, noted in its third user index). Each entry is still handed
// its bounds at every step, as Bullet does, so the broadphase and what it finds stay the same.
class StepWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void updateAabbs() override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!getForceUpdateAllAabbs() && !o->isActive()) continue;
      btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      if (o->isStaticObject() && proxy && o->getUserIndex3() == o->getUpdateRevisionInternal()) {
        const btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
        getBroadphase()->setAabb(proxy, min, max, getDispatcher());
        continue;
      }
      updateSingleAabb(o);
      if (o->isStaticObject()) o->setUserIndex3(o->getUpdateRevisionInternal());
    }
  }
};

// A change found at a step, for dispatch.
struct PairEvent {
  ObjectRef a, b;               // a: the trigger owner (contacts: the lower depth-first index)
  Ref<Collider> forA, forB;     // the collider each side is handed
  uint32_t orderA = 0, orderB = 0;
  bool aMoves = false, bMoves = false;
};

struct PhysicsSystem::Impl {
  explicit Impl(Engine& e) : engine(e) {
    world.setGravity(btVector3(0, -9.81f, 0));
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
  }
  ~Impl() {
    for (uint32_t i = 0; i < movers.size(); ++i) removeRigid(movers[i]);
    for (uint32_t i = 0; i < colliders.size(); ++i)
      if (colliders[i].bulletObject) world.removeCollisionObject(colliders[i].bulletObject.get());
  }

  Engine& engine;
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  StepWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btGhostPairCallback ghostPairs;

  btDbvt trees[kTreeCount];
  // Indexed by Collider::physicsIndex__ and ColliderEntry::mover; an index is live while its collider
  // or moving object is in the world.
  SlotPool<ColliderEntry> colliders;
  SlotPool<MoverEntry> movers;
  std::unordered_map<uint64_t, int32_t> moverBySlot;
  std::vector<Ref<Collider>> pendingAdds;
  std::vector<ObjectRef> pendingMovers;
  std::vector<int32_t> activeMovers;  // live mover indices, depth-first at each step
  uint64_t staticEpoch = 1;           // changes whenever a static tree does
  int queryBatches = 0;               // QueryBatch objects alive
  bool batchPrepared = false;         // a query of the current batch has synced the world

  // Scratch of the sensor pass.
  std::vector<PairRecord> scratchTriggers, scratchContacts;
  std::vector<PairEvent> leaves, enters, ends, begins;

  // --- Registration -------------------------------------------------------------------------

  static uint32_t componentIndexOf(const Collider& c) {
    const auto& list = c.object().components();
    for (uint32_t i = 0; i < list.size(); ++i)
      if (list[i].get() == &c) return i;
    return 0;
  }

  int32_t ensureMover(SceneObject& o) {
    const uint64_t key = slotKey(o.ref().id());
    if (auto it = moverBySlot.find(key); it != moverBySlot.end()) return it->second;
    const auto index = static_cast<int32_t>(movers.acquire().index);
    MoverEntry& m = movers[index];
    m.ref = o.ref();
    m.object = &o;
    m.body = o.getComponent<RigidBody>();
    for (auto& c : o.components())
      if (auto* pm = dynamic_cast<PhysicsMover*>(c.get())) {
        m.parts.emplace_back(c->ref(), pm);
        m.ownsPresence |= pm->ownsBulletPresence();
      }
    moverBySlot.emplace(key, index);
    activeMovers.push_back(index);
    return index;
  }

  void removeRigid(MoverEntry& m) {
    if (m.rigid) world.removeRigidBody(m.rigid.get());
    if (RigidBody* b = m.body.get()) b->bulletBody_ = nullptr;
    m.rigid.reset();
    m.compound.reset();
    m.childShapes.clear();
  }

  void dropMover(int32_t index) {
    if (!movers.live(index)) return;
    MoverEntry& m = movers[index];
    // Its colliders become unclassified; they are classified again when added back.
    const std::vector<int32_t> own = m.colliders;
    for (int32_t ci : own)
      if (colliders.live(ci)) removeCollider(ci, /*requeue=*/true);
    forgetObject(m.ref.id());
    removeRigid(m);
    moverBySlot.erase(slotKey(m.ref.id()));
    std::erase(activeMovers, index);
    movers.release(index);
  }

  void addCollider(Collider& c) {
    SceneObject& o = c.object();
    const auto index = static_cast<int32_t>(colliders.acquire().index);
    ColliderEntry& e = colliders[index];
    e.collider = &c;
    e.ref = c.ref<Collider>();
    e.componentIndex = componentIndexOf(c);
    e.shape = c.worldShape();
    c.physicsIndex_ = index;
    if (SceneObject* mo = movingObjectOf(o)) {
      const int32_t m = ensureMover(*mo);
      e.mover = m;
      e.side = mo->ref();
      e.tree = kMovers;
      movers[m].colliders.push_back(index);
      movers[m].shapeDirty = true;
      if (!c.isTrigger && !movers[m].body && !movers[m].ownsPresence) addBulletObject(e, /*kinematic=*/true);
    } else {
      e.side = o.ref();
      e.tree = c.isTrigger ? kStaticTriggers : kStaticSolids;
      if (!c.isTrigger) addBulletObject(e, /*kinematic=*/false);
      for (SceneObject* p = &o; p; p = p->parent()) p->watchMoves();
    }
    e.leaf = trees[e.tree].insert(volumeOf(e.shape), reinterpret_cast<void*>(static_cast<intptr_t>(index)));
    if (e.tree != kMovers) ++staticEpoch;
  }

  void addBulletObject(ColliderEntry& e, bool kinematic) {
    e.bulletShape = bulletShape(e.shape);
    e.bulletObject = std::make_unique<btCollisionObject>();
    e.bulletObject->setCollisionShape(e.bulletShape.get());
    e.bulletObject->setWorldTransform(bulletPose(e.shape));
    if (kinematic) {
      e.bulletObject->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
      e.bulletObject->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addCollisionObject(e.bulletObject.get(), kinematic ? btBroadphaseProxy::KinematicFilter
                                                             : btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  void refreshBulletObject(ColliderEntry& e) {
    if (!e.bulletObject) return;
    // Sizes follow the object's scale too; a fresh shape is cheaper than comparing.
    world.removeCollisionObject(e.bulletObject.get());
    const bool kinematic = e.bulletObject->isKinematicObject();
    e.bulletObject.reset();
    e.bulletShape.reset();
    addBulletObject(e, kinematic);
  }

  // Takes a collider out of the world and forgets its object's pairs without telling anyone.
  void removeCollider(int32_t index, bool requeue) {
    if (!colliders.live(index)) return;
    ColliderEntry& e = colliders[index];
    if (e.leaf) trees[e.tree].remove(e.leaf);
    if (e.tree != kMovers) ++staticEpoch;
    if (e.bulletObject) world.removeCollisionObject(e.bulletObject.get());
    if (e.mover >= 0) {
      MoverEntry& m = movers[e.mover];
      std::erase(m.colliders, index);
      m.shapeDirty = true;
    }
    forgetObject(e.side.id());
    if (requeue && e.ref) {
      e.collider->physicsIndex_ = kPending;
      pendingAdds.push_back(e.ref);
    } else if (e.ref) {
      e.collider->physicsIndex_ = -1;
    }
    colliders.release(index);
  }

  // Every pair that `id`'s object is part of ends silently.
  void forgetObject(const SlotId& id) {
    const uint64_t key = slotKey(id);
    if (auto it = moverBySlot.find(key); it != moverBySlot.end()) {
      movers[it->second].triggers.clear();
      movers[it->second].contacts.clear();
    }
    for (int32_t mi : activeMovers) {
      MoverEntry& m = movers[mi];
      std::erase_if(m.triggers, [key](const PairRecord& r) { return r.otherKey == key; });
      std::erase_if(m.contacts, [key](const PairRecord& r) { return r.otherKey == key; });
    }
  }

  // --- Bringing the world up to the scene ------------------------------------------------------

  void sync() {
    if (!pendingMovers.empty()) {
      std::vector<ObjectRef> queue;
      queue.swap(pendingMovers);
      for (ObjectRef r : queue) reclassify(r);
    }
    // Moving objects that are gone or left the scene.
    for (size_t i = 0; i < activeMovers.size();) {
      MoverEntry& m = movers[activeMovers[i]];
      SceneObject* o = m.ref.get();
      if (!o || !o->activeInHierarchy()) {
        dropMover(activeMovers[i]);
        continue;
      }
      m.object = o;
      ++i;
    }
    if (!pendingAdds.empty()) {
      std::vector<Ref<Collider>> queue;
      queue.swap(pendingAdds);
      int added[kTreeCount] = {};
      for (auto& r : queue) {
        Collider* c = r.get();
        if (c && c->physicsIndex_ == kPending && c->object().activeInHierarchy()) {
          addCollider(*c);
          ++added[colliders[c->physicsIndex_].tree];
        } else if (c && c->physicsIndex_ == kPending) {
          c->physicsIndex_ = -1;
        }
      }
      // Leaves inserted one by one make a lopsided tree: a big batch (a scene's load) is rebuilt
      // whole, a few are settled incrementally.
      for (int t = 0; t < kTreeCount; ++t) {
        if (added[t] >= kRebuildBatch) trees[t].optimizeTopDown();
        else if (added[t] > 0) trees[t].optimizeIncremental(added[t]);
      }
    }
    for (ObjectRef r : engine.takeMovedObjects())
      if (SceneObject* o = r.get()) refreshStatics(*o);
    for (int32_t mi : activeMovers) refreshMover(movers[mi]);
  }

  // A moving object appeared or went on `r`'s object: its subtree's colliders are placed anew.
  void reclassify(ObjectRef r) {
    SceneObject* o = r.get();
    if (!o) return;
    if (auto it = moverBySlot.find(slotKey(o->ref().id())); it != moverBySlot.end()) dropMover(it->second);
    std::vector<SceneObject*> stack{o};
    while (!stack.empty()) {
      SceneObject* at = stack.back();
      stack.pop_back();
      for (auto& c : at->components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->physicsIndex_ >= 0)
          removeCollider(col->physicsIndex_, /*requeue=*/true);
      for (SceneObject* child : at->children()) stack.push_back(child);
    }
    if (o->activeInHierarchy() && isMovingObject(*o)) ensureMover(*o);
  }

  void refreshStatics(SceneObject& root) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
      SceneObject* at = stack.back();
      stack.pop_back();
      for (auto& c : at->components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->physicsIndex_ >= 0) {
          ColliderEntry& e = colliders[col->physicsIndex_];
          if (e.mover >= 0) continue;
          e.shape = col->worldShape();
          btDbvtVolume v = volumeOf(e.shape);
          trees[e.tree].update(e.leaf, v);
          ++staticEpoch;
          refreshBulletObject(e);
        }
      for (SceneObject* child : at->children()) stack.push_back(child);
    }
  }

  // Before the world steps: the body or stand-ins follow the object where it was moved directly.
  void refreshMover(MoverEntry& m) {
    SceneObject& o = *m.object;
    RigidBody* body = m.body.get();
    if (body && (m.shapeDirty || !m.rigid || m.rigidKinematic != body->isKinematic)) buildRigid(m, *body);
    if (m.rigid) {
      const glm::vec3 p = o.transform().position();
      const glm::quat q = o.transform().rotation();
      if (m.rigidKinematic || p != m.writtenPosition || q != m.writtenRotation) {
        btTransform t(bt(q), bt(p));
        m.rigid->setWorldTransform(t);
        m.rigid->setInterpolationWorldTransform(t);
        if (!m.rigidKinematic) m.rigid->activate(true);
        m.writtenPosition = p;
        m.writtenRotation = q;
      }
    }
    for (int32_t ci : m.colliders) {
      ColliderEntry& e = colliders[ci];
      if (e.bulletObject) {
        e.shape = e.collider->worldShape();
        e.bulletObject->setWorldTransform(bulletPose(e.shape));
      }
    }
  }

  void buildRigid(MoverEntry& m, RigidBody& body) {
    removeRigid(m);
    m.shapeDirty = false;
    SceneObject& o = *m.ref;
    const glm::vec3 origin = o.transform().position();
    const glm::quat inv = glm::inverse(o.transform().rotation());
    m.compound = std::make_unique<btCompoundShape>();
    for (int32_t ci : m.colliders) {
      ColliderEntry& e = colliders[ci];
      if (e.collider->isTrigger) continue;
      const WorldShape s = e.collider->worldShape();
      auto shape = bulletShape(s);
      btTransform world = bulletPose(s);
      btTransform local(bt(inv) * world.getRotation(), bt(inv * (s.center - origin)));
      m.compound->addChildShape(local, shape.get());
      m.childShapes.push_back(std::move(shape));
    }
    if (m.childShapes.empty()) {
      m.compound.reset();
      return;
    }
    m.rigidKinematic = body.isKinematic;
    const float mass = m.rigidKinematic ? 0.0f : (body.mass > 0.0f ? body.mass : 1.0f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0.0f) m.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, m.compound.get(), inertia);
    info.m_startWorldTransform = btTransform(bt(o.transform().rotation()), bt(origin));
    m.rigid = std::make_unique<btRigidBody>(info);
    if (m.rigidKinematic) {
      m.rigid->setCollisionFlags(m.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      m.rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(m.rigid.get());
    if (!body.useGravity) m.rigid->setGravity(btVector3(0, 0, 0));
    m.writtenPosition = origin;
    m.writtenRotation = o.transform().rotation();
    body.bulletBody_ = m.rigid.get();
  }

  // After the world steps: dynamic bodies move their objects.
  void writeBack(MoverEntry& m) {
    if (!m.rigid || m.rigidKinematic) return;
    const btTransform& t = m.rigid->getWorldTransform();
    Transform& tr = m.object->transform();
    const glm::vec3 p = gl(t.getOrigin());
    const glm::quat q = gl(t.getRotation());
    if (!allFinite(p) || !allFinite(q)) {
      // The simulation lost the body (a mass or force beyond what floats hold): it stays where it last
      // was, at rest, rather than moving its object to NaN.
      if (!m.reportedNonFinite)
        engine.log().error("{}: RigidBody: the physics step gave a position that is not a number; the body "
                           "stays at its last position",
                           m.object->path());
      m.reportedNonFinite = true;
      m.rigid->setWorldTransform(btTransform(bt(m.writtenRotation), bt(m.writtenPosition)));
      m.rigid->setLinearVelocity(btVector3(0, 0, 0));
      m.rigid->setAngularVelocity(btVector3(0, 0, 0));
      m.rigid->clearForces();
      return;
    }
    tr.setPosition(p);
    tr.setRotation(q);
    m.writtenPosition = tr.position();
    m.writtenRotation = tr.rotation();
  }

  template <class Fn>
  void forEachMoverComponent(MoverEntry& m, Fn fn) {
    for (auto& [ref, part] : m.parts)
      if (ref) fn(*part);
  }

  // --- The sensor pass ------------------------------------------------------------------------

  uint64_t orderOf(const ColliderEntry& e) const {
    return (uint64_t(e.collider->object().depthFirstIndex()) << 32) | e.componentIndex;
  }

  static void note(std::vector<PairRecord>& out, const ColliderEntry& other, uint64_t otherOrder,
                   const ColliderEntry& mine, uint64_t mineOrder, bool otherTrigger, bool mineTrigger) {
    const uint64_t key = slotKey(other.side.id());
    for (PairRecord& r : out)
      if (r.otherKey == key) {
        if (mineOrder < r.mineOrder) r.mine = mine.ref, r.mineOrder = mineOrder;
        if (otherOrder < r.theirsOrder) r.theirs = other.ref, r.theirsOrder = otherOrder;
        r.otherOwnsTrigger |= otherTrigger;
        r.mineOwnsTrigger |= mineTrigger;
        return;
      }
    out.push_back({key, other.side, mine.ref, other.ref, mineOrder, otherOrder, otherTrigger, mineTrigger});
  }

  struct Collect : btDbvt::ICollide {
    std::vector<int32_t>* hits;
    void Process(const btDbvtNode* leaf) override {
      hits->push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(leaf->data)));
    }
  };
  std::vector<int32_t> hits;
  std::vector<const btDbvtNode*> stack;

  // The leaves of `tree` whose boxes meet `v`. Bullet's own walk allocates its stack at every call;
  // this one reuses ours.
  void query(int tree, const btDbvtVolume& v) {
    hits.clear();
    stack.clear();
    if (const btDbvtNode* root = trees[tree].m_root) stack.push_back(root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      if (!Intersect(n->volume, v)) continue;
      if (n->isinternal()) {
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
      } else {
        hits.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(n->data)));
      }
    }
  }

  void findCandidates(ColliderEntry& e, const btDbvtVolume& v) {
    e.candidateBox = v;
    e.candidateBox.Expand(btVector3(kCandidateMargin, kCandidateMargin, kCandidateMargin));
    e.candidateEpoch = staticEpoch;
    query(kStaticTriggers, e.candidateBox);
    e.triggerCandidates.clear();
    for (int32_t i : hits) e.triggerCandidates.push_back({i, colliders[i].shape});
    e.solidCandidates.clear();
    if (e.collider->isTrigger) return;
    btDbvtVolume reach = e.candidateBox;
    reach.Expand(btVector3(kContactOffset, kContactOffset, kContactOffset));
    query(kStaticSolids, reach);
    for (int32_t i : hits) e.solidCandidates.push_back({i, colliders[i].shape});
  }

  void sense(int32_t mi) {
    MoverEntry& m = movers[mi];
    scratchTriggers.clear();
    scratchContacts.clear();
    for (int32_t ci : m.colliders) {
      ColliderEntry& e = colliders[ci];
      if (!e.collider->enabled()) continue;
      const uint64_t mineOrder = orderOf(e);
      const btDbvtVolume& v = e.box;
      if (e.candidateEpoch != staticEpoch || !e.candidateBox.Contain(v)) findCandidates(e, v);
      for (const auto& c : e.triggerCandidates) {
        if (!shapesWithin(e.shape, c.shape, kTouch)) continue;
        const ColliderEntry& z = colliders[c.index];
        if (z.collider->enabled()) note(scratchTriggers, z, orderOf(z), e, mineOrder, true, false);
      }
      for (const auto& c : e.solidCandidates) {
        if (!shapesWithin(e.shape, c.shape, kContactOffset)) continue;
        const ColliderEntry& s = colliders[c.index];
        if (s.collider->enabled()) note(scratchContacts, s, orderOf(s), e, mineOrder, false, false);
      }
    }
    for (auto [ci, di] : m.moverCandidates) {
      const ColliderEntry& e = colliders[ci];
      const ColliderEntry& d = colliders[di];
      const bool trigger = e.collider->isTrigger || d.collider->isTrigger;
      if (!shapesWithin(e.shape, d.shape, trigger ? kTouch : kContactOffset)) continue;
      if (trigger)
        note(scratchTriggers, d, orderOf(d), e, orderOf(e), d.collider->isTrigger, e.collider->isTrigger);
      else
        note(scratchContacts, d, orderOf(d), e, orderOf(e), false, false);
    }
    auto byKey = [](const PairRecord& a, const PairRecord& b) { return a.otherKey < b.otherKey; };
    std::sort(scratchTriggers.begin(), scratchTriggers.end(), byKey);
    std::sort(scratchContacts.begin(), scratchContacts.end(), byKey);
    diff(m, m.triggers, scratchTriggers, true);
    diff(m, m.contacts, scratchContacts, false);
  }

  PairEvent eventFor(MoverEntry& m, const PairRecord& r, bool trigger) {
    SceneObject* me = m.ref.get();
    SceneObject* other = r.other.get();
    const bool otherMoves = other && moverBySlot.count(r.otherKey);
    PairEvent e;
    // The trigger owner comes first; when both sides own one (or for contacts), the lower index.
    bool otherFirst;
    if (trigger && r.otherOwnsTrigger != r.mineOwnsTrigger) otherFirst = r.otherOwnsTrigger;
    else otherFirst = other && other->depthFirstIndex() < me->depthFirstIndex();
    if (otherFirst) {
      e = {r.other, m.ref, r.mine, r.theirs, 0, 0, otherMoves, true};
    } else {
      e = {m.ref, r.other, r.theirs, r.mine, 0, 0, true, otherMoves};
    }
    e.orderA = e.a ? e.a->depthFirstIndex() : 0;
    e.orderB = e.b ? e.b->depthFirstIndex() : 0;
    return e;
  }

  void diff(MoverEntry& m, std::vector<PairRecord>& old, std::vector<PairRecord>& now, bool trigger) {
    auto& gone = trigger ? leaves : ends;
    auto& come = trigger ? enters : begins;
    size_t i = 0, j = 0;
    while (i < old.size() || j < now.size()) {
      if (j == now.size() || (i < old.size() && old[i].otherKey < now[j].otherKey)) {
        gone.push_back(eventFor(m, old[i++], trigger));
      } else if (i == old.size() || now[j].otherKey < old[i].otherKey) {
        come.push_back(eventFor(m, now[j++], trigger));
      } else {
        // Still in touch: keep the colliders handed over at the start.
        now[j].mine = old[i].mine;
        now[j].theirs = old[i].theirs;
        ++i, ++j;
      }
    }
    old.swap(now);
  }

  void dispatch(std::vector<PairEvent>& events, bool enter, bool trigger) {
    std::sort(events.begin(), events.end(), [](const PairEvent& x, const PairEvent& y) {
      return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB;
    });
    for (const PairEvent& ev : events) {
      // The side that does not move goes first; both moving, the earlier in depth-first order.
      bool aFirst = ev.aMoves == ev.bMoves ? ev.orderA <= ev.orderB : !ev.aMoves;
      const ObjectRef first = aFirst ? ev.a : ev.b, second = aFirst ? ev.b : ev.a;
      const Ref<Collider> firstGets = aFirst ? ev.forA : ev.forB, secondGets = aFirst ? ev.forB : ev.forA;
      deliver(first, firstGets, enter, trigger);
      deliver(second, secondGets, enter, trigger);
    }
    events.clear();
  }

  void deliver(ObjectRef target, const Ref<Collider>& other, bool enter, bool trigger) {
    SceneObject* o = target.get();
    if (!o) return;
    // Components added during the dispatch wait for the next change.
    const size_t n = o->components().size();
    for (size_t k = 0; k < n && k < o->components().size(); ++k) {
      Component& c = *o->components()[k];
      if (trigger && enter)
        engine.deliverHook(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
      else if (trigger)
        engine.deliverHook(c, "onTriggerLeave", [&] { c.onTriggerLeave(other); });
      else if (enter)
        engine.deliverHook(c, "onContactBegin", [&] { c.onContactBegin(other); });
      else
        engine.deliverHook(c, "onContactEnd", [&] { c.onContactEnd(other); });
      if (!target) return;
    }
  }

  void step(double seconds) {
    sync();
    engine.order();
    auto byOrder = [this](int32_t x, int32_t y) {
      return movers[x].object->depthFirstIndex() < movers[y].object->depthFirstIndex();
    };
    if (!std::is_sorted(activeMovers.begin(), activeMovers.end(), byOrder))
      std::sort(activeMovers.begin(), activeMovers.end(), byOrder);
    // Indices can be dropped by a mover's own call; walk a copy.
    const std::vector<int32_t> order = activeMovers;
    for (int32_t mi : order)
      if (movers.live(mi) && movers[mi].ref)
        forEachMoverComponent(movers[mi], [seconds](PhysicsMover& pm) { pm.beforeWorldStep(seconds); });
    world.stepSimulation(static_cast<btScalar>(seconds), 1, static_cast<btScalar>(seconds));
    for (int32_t mi : order)
      if (movers.live(mi) && movers[mi].ref) {
        writeBack(movers[mi]);
        forEachMoverComponent(movers[mi], [](PhysicsMover& pm) { pm.afterWorldStep(); });
      }
    placeMovers();
    engine.order();
    for (int32_t mi : activeMovers) sense(mi);
    dispatch(leaves, false, true);
    dispatch(enters, true, true);
    dispatch(ends, false, false);
    dispatch(begins, true, false);
  }

  // --- Queries ---------------------------------------------------------------------------------

  bool visible(int32_t index, uint32_t mask, TriggerQuery triggers) const {
    if (!colliders.live(index)) return false;
    const ColliderEntry& e = colliders[index];
    return e.collider->enabled() && (mask >> e.collider->object().layer() & 1u) &&
           (triggers == TriggerQuery::Collide || !e.collider->isTrigger);
  }

  // Moving colliders where the step left them, and the pairs of them whose boxes meet, found by
  // sorting the boxes along x and sweeping.
  std::vector<int32_t> sweep;
  void placeMovers() {
    sweep.clear();
    for (int32_t mi : activeMovers) {
      MoverEntry& m = movers[mi];
      m.moverCandidates.clear();
      for (int32_t ci : m.colliders) {
        ColliderEntry& e = colliders[ci];
        e.shape = e.collider->worldShape();
        e.box = volumeOf(e.shape);
        if (e.collider->enabled()) sweep.push_back(ci);
      }
    }
    std::sort(sweep.begin(), sweep.end(),
              [this](int32_t a, int32_t b) { return colliders[a].box.Mins().x() < colliders[b].box.Mins().x(); });
    for (size_t i = 0; i < sweep.size(); ++i) {
      const ColliderEntry& a = colliders[sweep[i]];
      const btScalar maxX = a.box.Maxs().x() + kContactOffset;
      for (size_t j = i + 1; j < sweep.size(); ++j) {
        const ColliderEntry& b = colliders[sweep[j]];
        if (b.box.Mins().x() > maxX) break;
        if (a.mover == b.mover) continue;
        btDbvtVolume reach = a.box;
        reach.Expand(btVector3(kContactOffset, kContactOffset, kContactOffset));
        if (!Intersect(reach, b.box)) continue;
        // The pair belongs to the moving object with the lower key.
        const bool aLow = slotKey(movers[a.mover].ref.id()) < slotKey(movers[b.mover].ref.id());
        if (aLow) movers[a.mover].moverCandidates.emplace_back(sweep[i], sweep[j]);
        else movers[b.mover].moverCandidates.emplace_back(sweep[j], sweep[i]);
      }
    }
  }

  // Movers' colliders where their transforms stand now, in the tree that queries use. Leaves are kept a little larger than their
  // shapes so that a small move leaves the tree as it is.
  void refreshMoverLeaves() {
    for (int32_t mi : activeMovers)
      for (int32_t ci : movers[mi].colliders) {
        ColliderEntry& e = colliders[ci];
        e.shape = e.collider->worldShape();
        btDbvtVolume v = volumeOf(e.shape);
        trees[kMovers].update(e.leaf, v, kLeafMargin);
      }
    // Leaves that keep moving unbalance the tree; a pass a step keeps it in shape, as Bullet's own
    // broadphase does.
    trees[kMovers].optimizeIncremental(1);
  }

  // Before a query: the world brought up to the scene, the movers' leaves where they stand and the
  // depth-first order current. Inside a batch, after its first query, nothing has moved since. (The
  // movers' tree then misses the balancing pass each query gave it; its shape changes only how fast
  // a query walks it: queries order what they find by the objects' order, never by the walk.)
  void prepareQuery() {
    if (queryBatches > 0 && batchPrepared) return;
    sync();
    refreshMoverLeaves();
    engine.order();
    batchPrepared = queryBatches > 0;
  }
};

PhysicsSystem::PhysicsSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* physicsOf(Engine& engine) { return engine.findSystem<PhysicsSystem>(); }

btDiscreteDynamicsWorld& PhysicsSystem::world(BulletAccess) { return impl_->world; }

glm::vec3 PhysicsSystem::gravity() const { return gl(impl_->world.getGravity()); }
void PhysicsSystem::setGravity(const glm::vec3& g) { impl_->world.setGravity(bt(g)); }

void PhysicsSystem::sync() { impl_->sync(); }

PhysicsSystem::QueryBatch::QueryBatch(PhysicsSystem& physics) : physics_(physics) { ++physics_.impl_->queryBatches; }

PhysicsSystem::QueryBatch::~QueryBatch() {
  if (--physics_.impl_->queryBatches == 0) physics_.impl_->batchPrepared = false;
}

void PhysicsSystem::colliderAdded(Collider& c) {
  if (c.physicsIndex_ != -1) return;
  c.physicsIndex_ = kPending;
  impl_->pendingAdds.push_back(c.ref<Collider>());
}

void PhysicsSystem::colliderRemoved(Collider& c) {
  if (c.physicsIndex_ >= 0) impl_->removeCollider(c.physicsIndex_, /*requeue=*/false);
  c.physicsIndex_ = -1;
}

void PhysicsSystem::moverChanged(SceneObject& object) { impl_->pendingMovers.push_back(object.ref()); }

void PhysicsSystem::physicsStep(double stepSeconds) { impl_->step(stepSeconds); }

void PhysicsSystem::objectDeactivated(SceneObject& object) {
  if (auto it = impl_->moverBySlot.find(slotKey(object.ref().id())); it != impl_->moverBySlot.end())
    impl_->forgetObject(object.ref().id());
}

void PhysicsSystem::componentDestroyed(Component& component) {
  if (auto* c = dynamic_cast<Collider*>(&component)) {
    colliderRemoved(*c);
  } else if (dynamic_cast<PhysicsMover*>(&component)) {
    if (auto it = impl_->moverBySlot.find(slotKey(component.object().ref().id())); it != impl_->moverBySlot.end())
      impl_->removeRigid(impl_->movers[it->second]);
    impl_->pendingMovers.push_back(component.object().ref());
  }
}

std::optional<RayHit> PhysicsSystem::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                             uint32_t layerMask, TriggerQuery triggers) {
  Impl& im = *impl_;
  im.prepareQuery();
  const float len = glm::length(direction);
  if (len <= 0.0f || maxDistance < 0.0f) return std::nullopt;
  const glm::vec3 dir = direction / len;
  // A little past the end, so that a hit at exactly maxDistance is among the candidates.
  const glm::vec3 to = origin + dir * (maxDistance * 1.0001f + 1e-4f);
  std::optional<RayHit> best;
  uint64_t bestOrder = ~0ull;
  for (int tree = 0; tree < kTreeCount; ++tree) {
    if (tree == kStaticTriggers && triggers == TriggerQuery::Ignore) continue;
    im.hits.clear();
    Impl::Collect c;
    c.hits = &im.hits;
    btDbvt::rayTest(im.trees[tree].m_root, bt(origin), bt(to), c);
    for (int32_t ci : im.hits) {
      const ColliderEntry& e = im.colliders[ci];
      if (!im.visible(ci, layerMask, triggers)) continue;
      float d;
      glm::vec3 n;
      if (!rayShape(e.shape, origin, dir, maxDistance * 1.000001f, d, n)) continue;
      const uint64_t order = im.orderOf(e);
      if (!best || d < best->distance || (d == best->distance && order < bestOrder)) {
        best = RayHit{std::min(d, maxDistance), origin + dir * d, n, e.ref};
        bestOrder = order;
      }
    }
  }
  return best;
}

std::vector<Ref<Collider>> PhysicsSystem::overlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                        TriggerQuery triggers) {
  Impl& im = *impl_;
  im.prepareQuery();
  WorldShape probe;
  probe.kind = ShapeKind::Sphere;
  probe.center = center;
  probe.radius = std::max(0.0f, radius);
  const btDbvtVolume v = volumeOf(probe);
  std::vector<std::pair<uint64_t, Ref<Collider>>> found;
  for (int tree = 0; tree < kTreeCount; ++tree) {
    if (tree == kStaticTriggers && triggers == TriggerQuery::Ignore) continue;
    im.query(tree, v);
    for (int32_t ci : im.hits) {
      const ColliderEntry& e = im.colliders[ci];
      if (im.visible(ci, layerMask, triggers) && shapeDistance(probe, e.shape) <= kTouch)
        found.emplace_back(im.orderOf(e), e.ref);
    }
  }
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<Ref<Collider>> out;
  out.reserve(found.size());
  for (auto& f : found) out.push_back(f.second);
  return out;
}

void registerPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::instance();
  r.add<Collider>("Collider")
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .range(-1e6, 1e6);
  // Sizes in metres and masses in kilograms beyond these lose the simulation its precision: a body
  // of 1e9 kg falls through a static floor, one of 3e38 kg turns its position into NaN.
  constexpr double kMaxSize = 1e4, kMaxMass = 1e5;
  r.add<BoxCollider, Collider>("BoxCollider").field("size", &BoxCollider::size).range(0, kMaxSize);
  r.add<SphereCollider, Collider>("SphereCollider").field("radius", &SphereCollider::radius).range(0, kMaxSize);
  r.add<CapsuleCollider, Collider>("CapsuleCollider")
      .field("radius", &CapsuleCollider::radius)
      .range(0, kMaxSize)
      .field("height", &CapsuleCollider::height)
      .range(0, kMaxSize)
      .field("direction", &CapsuleCollider::direction);
  r.add<RigidBody>("RigidBody")
      .field("mass", &RigidBody::mass)
      .range(0, kMaxMass)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("useGravity", &RigidBody::useGravity);
}

}  // namespace hd
