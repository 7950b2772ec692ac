// A pool of numbered slots with generations: what the engine keeps its objects and components in,
// and the physics system its colliders and moving objects. A handle (index, generation) names one
// occupant of a slot; once that occupant is released the handle tests absent, even after the slot
// is reused. Rules: docs/engine.md, section 12.
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace hd {

/// Slots of T, reached by index. A slot is live from `acquire` to `release`; its generation is even
/// while it is live and odd while it is free (a new slot starts at 1), so a handle made for one
/// occupant matches nothing after it, and the empty handle (generation 0) never matches. A released
/// slot is the first to be reused (last released, first reused). A slot whose generation has run out
/// is retired: never reused, so no old handle can come back to life.
template <class T, class Generation = uint32_t>
class SlotPool {
  static_assert(std::numeric_limits<Generation>::is_integer && !std::numeric_limits<Generation>::is_signed);

 public:
  struct Handle {
    uint32_t index = 0;
    Generation generation = 0;
  };

  /// A live slot holding a value-initialised T: the slot released last, or a new one.
  Handle acquire() {
    uint32_t index;
    if (free_.empty()) {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    } else {
      index = free_.back();
      free_.pop_back();
    }
    Slot& s = slots_[index];
    ++s.generation;
    return {index, s.generation};
  }

  /// Ends the occupant of a live slot: returns its value and leaves a value-initialised T in its
  /// place; handles to it test absent from now on.
  T release(uint32_t index) {
    Slot& s = slots_[index];
    assert(isLive(s));
    T out = std::exchange(s.value, T{});
    ++s.generation;
    if (s.generation != kRetired) free_.push_back(index);
    return out;
  }

  /// The value `h` names, or nullptr once its occupant is released (or for a handle of no occupant).
  T* get(Handle h) {
    if (h.index >= slots_.size()) return nullptr;
    Slot& s = slots_[h.index];
    return s.generation == h.generation && isLive(s) ? &s.value : nullptr;
  }
  const T* get(Handle h) const { return const_cast<SlotPool*>(this)->get(h); }

  /// A slot's value by index, live or free (a free slot holds a value-initialised T).
  T& operator[](uint32_t index) { return slots_[index].value; }
  const T& operator[](uint32_t index) const { return slots_[index].value; }
  bool live(uint32_t index) const { return index < slots_.size() && isLive(slots_[index]); }
  Generation generation(uint32_t index) const { return slots_[index].generation; }
  /// Every slot made so far, live, free or retired.
  uint32_t size() const { return static_cast<uint32_t>(slots_.size()); }

 private:
  // The last odd generation: a slot released into it would wrap back to generations it had.
  static constexpr Generation kRetired = std::numeric_limits<Generation>::max();

  struct Slot {
    Generation generation = 1;
    T value{};
  };
  static bool isLive(const Slot& s) { return s.generation % 2 == 0; }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace hd
