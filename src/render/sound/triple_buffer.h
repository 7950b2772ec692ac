// A lock-free hand-over of the latest value from one writer thread to one reader thread: three slots,
// the writer fills its own and swaps it with the middle one, the reader swaps the middle one for its own
// when it is newer. Neither ever waits or allocates; the reader sees the newest whole value written, and
// values written between two reads are skipped.
#pragma once

#include <array>
#include <atomic>

namespace hd {

template <class T>
class TripleBuffer {
 public:
  /// Writer: the slot to fill (kept between calls, so fill it whole).
  T& back() { return slots_[back_]; }
  /// Writer: makes the filled slot the newest value.
  void publish() { back_ = middle_.exchange(back_ | kFresh, std::memory_order_acq_rel) & kIndex; }

  /// Reader: takes the newest value if one was published since the last take; true when it did.
  bool take() {
    if (!(middle_.load(std::memory_order_acquire) & kFresh)) return false;
    front_ = middle_.exchange(front_, std::memory_order_acq_rel) & kIndex;
    return true;
  }
  /// Reader: the value last taken.
  const T& front() const { return slots_[front_]; }

 private:
  static constexpr int kIndex = 3, kFresh = 4;

  std::array<T, 3> slots_{};
  int back_ = 0;
  int front_ = 1;
  std::atomic<int> middle_{2};  // a slot index, with kFresh while the reader has not taken it
};

}  // namespace hd
