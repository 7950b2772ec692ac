// Runs timed sequences and repeating calls at step 7 of the frame, under the waiting rules of
// docs/engine.md: a wait begun in frame F never ends in F; sequences resume in the order they began
// waiting; repeating calls keep their grid of due times and skip missed calls. Waits of seconds are
// kept in a heap ordered by due time and one-frame waits in a list, so a frame costs in proportion to
// what is due rather than to everything waiting.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/slot_pool.h"

namespace hd {

class Engine;

/// A sequence the scheduler runs, and a repeating call: its own records, read by nothing else. Each
/// owner keeps the heads of its two lists (Component), so ending or cancelling an owner's share costs
/// what it owns: no walk over everything waiting, no lookup by owner.
struct alignas(64) ScheduledSequence {  // one cache line: a resume reads it whole
  Sequence::Handle handle{};
  // Lives while the sequence does: destroying or deactivating a component ends its sequences
  // first, and a component of an inactive or dying object cannot start one.
  Component* owner = nullptr;
  ScheduledSequence* prevOwned = nullptr;  // the owner's other live sequences
  ScheduledSequence* nextOwned = nullptr;
  uint64_t waitOrder = 0;  // when this wait began, against the others (resumption order)
  const char* name = "";
  SlotId subject{};        // none when all zero
  bool inHeap = false;     // waiting for seconds, in the heap (ended ones stay there until popped)
  bool running = false;
  bool ended = false;
};
static_assert(sizeof(ScheduledSequence) == 64);

struct ScheduledRepeat {
  RepeatId id = 0;
  SlotId owner{};
  std::function<void()> fn;
  const char* name = "";
  int64_t setupFrame = 0;
  int64_t baseNs = 0;  // due times are baseNs + k × periodNs
  int64_t periodNs = 0;
  int64_t nextDueNs = 0;
  bool cancelled = false;
  ScheduledRepeat* prevOwned = nullptr;  // the owner's other live repeating calls
  ScheduledRepeat* nextOwned = nullptr;
};

class Scheduler {
 public:
  explicit Scheduler(Engine& engine) : engine_(engine) {}
  ~Scheduler();

  /// Starts `sequence` owned by `owner` and runs its first step now. With a `subject`, the sequence
  /// also ends before any later step once that component is gone or being destroyed.
  void start(Component& owner, Sequence sequence, const char* name, SlotId subject = {});
  /// Ends every sequence `owner` owns; frames are freed now, or when a running one suspends.
  void endSequencesOf(const Component& owner);
  RepeatId addRepeat(Component& owner, std::function<void()> fn, double first, double period, const char* name);
  void cancelRepeat(RepeatId id);
  void cancelRepeatsOf(const Component& owner);
  /// Step 7.
  void resumeDue();
  /// Ends everything (engine shutdown).
  void clear();

  size_t liveSequences() const { return liveSequences_; }

 private:
  using Entry = ScheduledSequence;
  using Repeat = ScheduledRepeat;

  /// A wait of seconds in the heap: its key kept beside it, so ordering never touches the entry.
  struct Timed {
    int64_t dueNs;
    uint64_t waitOrder;
    Entry* entry;
  };

  Entry* allocate();
  void release(Entry* e);
  /// Runs one step of `e`; afterwards it is waiting again (and queued) or released.
  void step(Entry* e, Component& owner);
  /// Queues `e`, waiting since now, behind every wait begun before it.
  void queue(Entry* e);
  void heapPush(Timed t);
  /// Takes the earliest off the heap; the caller clears its entry's inHeap.
  Timed heapPop();
  /// Drops ended waits from the heap once they are most of it.
  void compactHeap();
  void end(Entry* e);

  /// The sequence works on a subject that is gone or being destroyed.
  bool subjectGone(const Entry& e) const;
  void cancel(Repeat& r);
  void cancel(Repeat& r, Repeat*& head);
  /// Doubly linked lists of what each owner has, headed in the owner (`head` is its member).
  template <class T>
  static void link(T*& head, T* item);
  template <class T>
  static void unlink(T*& head, T* item);
  /// The head of the list `r` is on, or of a throwaway when its owner is gone.
  Repeat*& repeatsHead(const Repeat& r);
  /// The first wait order given in the current frame: waits from this one on began in this frame.
  uint64_t frameFirstWaitOrder();

  Engine& engine_;
  std::deque<Entry> pool_;
  std::vector<Entry*> free_;
  std::vector<Entry*> frameWaits_;  // one-frame waits, in the order they began
  std::vector<Timed> timed_;        // waits of seconds: a min-heap on (due time, wait order)
  size_t endedInHeap_ = 0;
  /// A due wait with its wait order beside it, so sorting the frame's due waits touches no entry.
  struct Due {
    uint64_t waitOrder;
    Entry* entry;
  };
  std::vector<Due> due_;            // scratch for resumeDue: what resumes this frame
  std::vector<Entry*> later_;       // scratch for resumeDue: due, but begun in this frame
  std::vector<Timed> laterTimed_;   // the same for waits of seconds
  std::vector<Timed> popped_;       // scratch for resumeDue: taken from the heap, not yet looked at
  std::vector<Entry*> running_;  // sequences inside a step, innermost last
  std::vector<std::unique_ptr<Repeat>> repeats_;  // in the order they were set up
  SlotPool<Repeat*> repeatSlots_;                 // a RepeatId is its slot's generation and index
  Repeat* orphanRepeats_ = nullptr;              // a throwaway head (repeatsHead)
  int64_t markedFrame_ = -1;                      // the frame frameFirstWaitOrder was taken in
  uint64_t markedWaitOrder_ = 0;
  uint64_t nextWaitOrder_ = 0;
  size_t liveSequences_ = 0;
};

}  // namespace hd
