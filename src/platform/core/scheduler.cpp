#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace hd {

SequenceAwaiter waitSeconds(double seconds) { return {{SequenceWait::Seconds, secondsToNs(seconds)}}; }

Scheduler::~Scheduler() { clear(); }

template <class T>
void Scheduler::link(T*& head, T* item) {
  item->prevOwned = nullptr;
  item->nextOwned = head;
  if (head) head->prevOwned = item;
  head = item;
}

template <class T>
void Scheduler::unlink(T*& head, T* item) {
  if (item->nextOwned) item->nextOwned->prevOwned = item->prevOwned;
  if (item->prevOwned)
    item->prevOwned->nextOwned = item->nextOwned;
  else
    head = item->nextOwned;
  item->prevOwned = item->nextOwned = nullptr;
}

uint64_t Scheduler::frameFirstWaitOrder() {
  if (markedFrame_ != engine_.time().frame) {
    markedFrame_ = engine_.time().frame;
    markedWaitOrder_ = nextWaitOrder_;
  }
  return markedWaitOrder_;
}

Scheduler::Repeat*& Scheduler::repeatsHead(const Repeat& r) {
  Component* c = engine_.resolveComponent(r.owner);
  return c ? c->ownedRepeats_ : orphanRepeats_;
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
  e->owner = &owner;
  e->subject = subject;
  e->name = name;
  link(owner.ownedSequences_, e);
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
  queue(e);
}

void Scheduler::queue(Entry* e) {
  frameFirstWaitOrder();  // marks the frame before the first wait begun in it takes its order
  e->waitOrder = nextWaitOrder_++;
  const SequenceWait& w = e->handle.promise().wait;
  if (w.kind == SequenceWait::Seconds)
    heapPush({engine_.time().gameTimeNs + std::max<int64_t>(0, w.durationNs), e->waitOrder, e});
  else
    frameWaits_.push_back(e);
}

namespace {
// std's heap functions keep the greatest on top; this puts the earliest due (then the earlier wait) there.
struct DueLater {
  template <class T>
  bool operator()(const T& a, const T& b) const {
    return a.dueNs != b.dueNs ? a.dueNs > b.dueNs : a.waitOrder > b.waitOrder;
  }
};
}  // namespace

void Scheduler::heapPush(Timed t) {
  t.entry->inHeap = true;
  timed_.push_back(t);
  std::push_heap(timed_.begin(), timed_.end(), DueLater{});
}

Scheduler::Timed Scheduler::heapPop() {
  std::pop_heap(timed_.begin(), timed_.end(), DueLater{});
  Timed t = timed_.back();
  timed_.pop_back();
  return t;
}

void Scheduler::compactHeap() {
  if (endedInHeap_ < 1024 || endedInHeap_ < timed_.size() / 2) return;
  std::erase_if(timed_, [this](const Timed& t) {
    if (!t.entry->ended) return false;
    release(t.entry);
    return true;
  });
  std::make_heap(timed_.begin(), timed_.end(), DueLater{});
  endedInHeap_ = 0;
}

bool Scheduler::subjectGone(const Entry& e) const {
  if (e.subject == SlotId{}) return false;
  Component* subject = engine_.resolveComponent(e.subject);
  return !subject || subject->object().beingDestroyed();
}

void Scheduler::end(Entry* e) {
  if (e->ended) return;
  e->ended = true;
  unlink(e->owner->ownedSequences_, e);
  --liveSequences_;
  // A running frame is freed by step() once it suspends; a waiting one right away. The entry itself
  // is released where resumeDue meets it, or when the heap drops its ended waits.
  if (!e->running && e->handle) {
    e->handle.destroy();
    e->handle = {};
  }
  if (e->inHeap) {
    ++endedInHeap_;
    compactHeap();
  }
}

void Scheduler::endSequencesOf(const Component& owner) {
  // end() unlinks the head each time.
  while (Entry* e = owner.ownedSequences_) end(e);
}

void Scheduler::resumeDue() {
  const FrameTime& t = engine_.time();
  // What is due: every one-frame wait and every wait of seconds whose due time has come, except
  // those begun in this frame (a wait begun in frame F never ends in F), in the order they began.
  const uint64_t firstThisFrame = frameFirstWaitOrder();
  due_.clear();
  later_.clear();
  for (Entry* e : frameWaits_) {
    if (e->waitOrder < firstThisFrame)
      due_.push_back({e->waitOrder, e});
    else
      later_.push_back(e);
  }
  frameWaits_.swap(later_);
  later_.clear();
  laterTimed_.clear();
  // Popped first and looked at after, so that reading the entries (anywhere in memory) overlaps.
  popped_.clear();
  while (!timed_.empty() && timed_.front().dueNs <= t.gameTimeNs) popped_.push_back(heapPop());
  constexpr size_t kPoppedAhead = 8;
  for (size_t i = 0, n = popped_.size(); i < n; ++i) {
    if (i + kPoppedAhead < n) __builtin_prefetch(popped_[i + kPoppedAhead].entry);
    const Timed& d = popped_[i];
    d.entry->inHeap = false;
    if (d.entry->ended) {
      --endedInHeap_;
      release(d.entry);
    } else if (d.waitOrder < firstThisFrame) {
      due_.push_back({d.waitOrder, d.entry});
    } else {
      laterTimed_.push_back(d);
    }
  }
  for (const Timed& d : laterTimed_) heapPush(d);
  std::sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.waitOrder < b.waitOrder; });

  bool keptFrameWait = false;
  // The due entries, their coroutine frames and their owners lie anywhere in memory: fetch a few
  // ahead of use (an entry first, then what it points to).
  constexpr size_t kEntryAhead = 8, kFrameAhead = 4;
  for (size_t i = 0, n = due_.size(); i < n; ++i) {
    if (i + kEntryAhead < n) __builtin_prefetch(due_[i + kEntryAhead].entry);
    if (i + kFrameAhead < n) {
      const Entry* ahead = due_[i + kFrameAhead].entry;
      if (ahead->handle) __builtin_prefetch(ahead->handle.address());
      __builtin_prefetch(ahead->owner);  // harmless if it ended and its owner went
    }
    Entry* e = due_[i].entry;
    if (e->ended) {
      release(e);
      continue;
    }
    Component* owner = e->owner;
    if (subjectGone(*e)) {
      end(e);
      release(e);
      continue;
    }
    if (owner->hookState_.dying) {  // its object is being destroyed
      // Still due, as it was, next frame: its place among the waits is kept.
      if (e->handle.promise().wait.kind == SequenceWait::Seconds) {
        heapPush({t.gameTimeNs, e->waitOrder, e});
      } else {
        frameWaits_.push_back(e);
        keptFrameWait = true;
      }
      continue;
    }
    step(e, *owner);
  }
  // A kept one-frame wait went behind waits begun during this pass; the list is in waiting order again.
  if (keptFrameWait)
    std::sort(frameWaits_.begin(), frameWaits_.end(),
              [](const Entry* a, const Entry* b) { return a->waitOrder < b->waitOrder; });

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
  const auto slot = repeatSlots_.acquire();
  repeatSlots_[slot.index] = r.get();
  r->id = uint64_t{slot.generation} << 32 | slot.index;
  r->owner = owner.slot_;
  r->fn = std::move(fn);
  r->name = name;
  r->setupFrame = engine_.time().frame;
  r->baseNs = engine_.time().gameTimeNs + std::max<int64_t>(0, secondsToNs(first));
  r->periodNs = periodNs;
  r->nextDueNs = r->baseNs;
  link(owner.ownedRepeats_, r.get());
  repeats_.push_back(std::move(r));
  return repeats_.back()->id;
}

void Scheduler::cancel(Repeat& r) { cancel(r, repeatsHead(r)); }

void Scheduler::cancel(Repeat& r, Repeat*& head) {
  if (r.cancelled) return;
  r.cancelled = true;
  unlink(head, &r);
  repeatSlots_.release(static_cast<uint32_t>(r.id));
}

void Scheduler::cancelRepeat(RepeatId id) {
  if (Repeat** r = repeatSlots_.get({static_cast<uint32_t>(id), static_cast<uint32_t>(id >> 32)})) cancel(**r);
}

void Scheduler::cancelRepeatsOf(const Component& owner) {
  while (Repeat* r = owner.ownedRepeats_) cancel(*r, owner.ownedRepeats_);
}

void Scheduler::clear() {
  for (const Timed& d : timed_) {
    d.entry->inHeap = false;
    end(d.entry);
    release(d.entry);
  }
  timed_.clear();
  endedInHeap_ = 0;
  for (Entry* e : frameWaits_) {
    end(e);
    release(e);
  }
  frameWaits_.clear();
  for (auto& r : repeats_) cancel(*r);
  repeats_.clear();
}

}  // namespace hd
