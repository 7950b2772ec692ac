#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace hd {

SequenceAwaiter waitSeconds(double seconds) { return {{SequenceWait::Seconds, secondsToNs(seconds)}}; }

Scheduler::~Scheduler() { clear(); }

template <class T>
void Scheduler::link(std::unordered_map<SlotId, T*, SlotHash>& heads, T* item) {
  T*& head = heads[item->owner];
  item->prevOwned = nullptr;
  item->nextOwned = head;
  if (head) head->prevOwned = item;
  head = item;
}

template <class T>
void Scheduler::unlink(std::unordered_map<SlotId, T*, SlotHash>& heads, T* item) {
  if (item->nextOwned) item->nextOwned->prevOwned = item->prevOwned;
  if (item->prevOwned) {
    item->prevOwned->nextOwned = item->nextOwned;
  } else if (item->nextOwned) {
    heads[item->owner] = item->nextOwned;
  } else {
    heads.erase(item->owner);
  }
  item->prevOwned = item->nextOwned = nullptr;
}

Scheduler::Entry* Scheduler::allocate() {
  if (free_.empty()) return &pool_.emplace_back();
  Entry* e = free_.back();
  free_.pop_back();
  return e;
}

void Scheduler::release(Entry* e) {
  if (e->handle) e->handle.destroy();
  *e = Entry{};
  free_.push_back(e);
}

void Scheduler::start(Component& owner, Sequence sequence, const char* name, SlotId subject) {
  Sequence::Handle h = sequence.release();
  if (!h) return;
  if (!owner.object().activeInHierarchy() || owner.object().beingDestroyed()) {
    engine_.log().error("{}.{}: cannot start a sequence while the object '{}' is inactive", owner.typeName(), name,
                        owner.object().name());
    h.destroy();
    return;
  }
  Entry* e = allocate();
  e->handle = h;
  e->owner = owner.slot_;
  e->subject = subject;
  e->name = name;
  link(ownedSequences_, e);
  ++owner.sequenceCount_;
  ++liveSequences_;
  step(e, owner);
}

void Scheduler::step(Entry* e, Component& owner) {
  // A step is a hook: while it runs, storage it destroys stays until it returns.
  Engine::HookScope scope(engine_.hookDepth_);
  e->running = true;
  running_.push_back(e);
  e->handle.promise().wait = {};
  e->handle.resume();
  running_.pop_back();
  e->running = false;

  auto& promise = e->handle.promise();
  if (promise.error) {
    try {
      std::rethrow_exception(promise.error);
    } catch (const std::exception& ex) {
      engine_.reportHookError(&owner, e->name, ex.what());
    } catch (...) {
      engine_.reportHookError(&owner, e->name, "unknown exception");
    }
    promise.error = nullptr;
    end(e);
  } else if (e->handle.done() && !e->ended) {
    end(e);
  }
  if (e->ended) {
    release(e);
    return;
  }
  e->beginFrame = engine_.time().frame;
  e->beginTimeNs = engine_.time().gameTimeNs;
  waiting_.push_back(e);
}

bool Scheduler::subjectGone(const Entry& e) const {
  if (e.subject == SlotId{}) return false;
  Component* subject = engine_.resolveComponent(e.subject);
  return !subject || subject->object().beingDestroyed();
}

void Scheduler::end(Entry* e) {
  if (e->ended) return;
  e->ended = true;
  unlink(ownedSequences_, e);
  --liveSequences_;
  if (Component* c = engine_.resolveComponent(e->owner)) --c->sequenceCount_;
  // A running frame is freed by step() once it suspends; a waiting one right away.
  if (!e->running && e->handle) {
    e->handle.destroy();
    e->handle = {};
  }
}

void Scheduler::endSequencesOf(const Component& owner) {
  if (owner.sequenceCount_ == 0) return;
  // end() unlinks the head each time; the map entry goes with the last one.
  for (auto it = ownedSequences_.find(owner.slot_); it != ownedSequences_.end();
       it = ownedSequences_.find(owner.slot_))
    end(it->second);
}

void Scheduler::resumeDue() {
  const FrameTime& t = engine_.time();
  const size_t n = waiting_.size();
  keep_.clear();
  for (size_t i = 0; i < n; ++i) {
    Entry* e = waiting_[i];
    if (e->ended) {
      release(e);
      continue;
    }
    Component* owner = engine_.resolveComponent(e->owner);
    if (!owner || subjectGone(*e)) {
      end(e);
      release(e);
      continue;
    }
    const SequenceWait& w = e->handle.promise().wait;
    bool due = t.frame > e->beginFrame &&
               (w.kind != SequenceWait::Seconds || t.gameTimeNs - e->beginTimeNs >= w.durationNs);
    if (!due || owner->object().beingDestroyed()) {
      keep_.push_back(e);
      continue;
    }
    // Mark the slot taken: step() appends to waiting_ when the sequence waits again.
    waiting_[i] = nullptr;
    step(e, *owner);
  }
  // Waits begun during this pass were appended after the first n entries; they stay behind the
  // ones still waiting from before.
  keep_.insert(keep_.end(), waiting_.begin() + static_cast<std::ptrdiff_t>(n), waiting_.end());
  waiting_.swap(keep_);

  for (size_t i = 0, count = repeats_.size(); i < count; ++i) {
    Repeat& r = *repeats_[i];  // stays put when a call adds repeats
    if (r.cancelled) continue;
    Component* owner = engine_.resolveComponent(r.owner);
    if (!owner) {
      cancel(r);
      continue;
    }
    if (t.frame <= r.setupFrame || t.gameTimeNs < r.nextDueNs || owner->object().beingDestroyed()) continue;
    int64_t k = (t.gameTimeNs - r.baseNs) / r.periodNs + 1;
    r.nextDueNs = r.baseNs + k * r.periodNs;
    engine_.guarded(*owner, r.name, r.fn);  // r is freed only after this loop, even if the call cancels it
  }
  std::erase_if(repeats_, [](const std::unique_ptr<Repeat>& r) { return r->cancelled; });
}

RepeatId Scheduler::addRepeat(Component& owner, std::function<void()> fn, double first, double period,
                              const char* name) {
  int64_t periodNs = secondsToNs(period);
  if (periodNs <= 0) {
    engine_.log().error("{}.{}: a repeating call needs a period above 0 (got {})", owner.typeName(), name, period);
    return 0;
  }
  auto r = std::make_unique<Repeat>();
  r->id = nextRepeat_++;
  r->owner = owner.slot_;
  r->fn = std::move(fn);
  r->name = name;
  r->setupFrame = engine_.time().frame;
  r->baseNs = engine_.time().gameTimeNs + std::max<int64_t>(0, secondsToNs(first));
  r->periodNs = periodNs;
  r->nextDueNs = r->baseNs;
  link(ownedRepeats_, r.get());
  repeatById_[r->id] = r.get();
  repeats_.push_back(std::move(r));
  return repeats_.back()->id;
}

void Scheduler::cancel(Repeat& r) {
  if (r.cancelled) return;
  r.cancelled = true;
  unlink(ownedRepeats_, &r);
  repeatById_.erase(r.id);
}

void Scheduler::cancelRepeat(RepeatId id) {
  if (auto it = repeatById_.find(id); it != repeatById_.end()) cancel(*it->second);
}

void Scheduler::cancelRepeatsOf(const Component& owner) {
  for (auto it = ownedRepeats_.find(owner.slot_); it != ownedRepeats_.end(); it = ownedRepeats_.find(owner.slot_))
    cancel(*it->second);
}

void Scheduler::clear() {
  for (Entry* e : waiting_)
    if (e && !e->ended) end(e);
  for (Entry* e : waiting_)
    if (e) release(e);
  waiting_.clear();
  repeats_.clear();
  repeatById_.clear();
  ownedSequences_.clear();
  ownedRepeats_.clear();
}

}  // namespace hd
