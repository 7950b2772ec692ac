#include "platform/core/component_slabs.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define HD_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define HD_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define HD_POISON(p, n) ((void)(p), (void)(n))
#define HD_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace hd::componentSlabs {
namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);  // 16: sizes are rounded up to this
constexpr std::size_t kLargest = 1024;                      // larger components come from the heap
constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kClasses = kLargest / kGrain;

// The blocks of one size: a list of free ones threaded through them, and the slabs they came from.
struct SizeClass {
  std::mutex mutex;
  void* free = nullptr;
  std::vector<std::unique_ptr<std::byte[]>> slabs;
};

// Never destroyed: components of static engines may be freed after other statics are gone.
std::array<SizeClass, kClasses>& classes() {
  static auto* all = new std::array<SizeClass, kClasses>();
  return *all;
}

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

}  // namespace

void* allocate(std::size_t size) {
  if (size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t index = classOf(size);
  const std::size_t block = (index + 1) * kGrain;
  SizeClass& c = classes()[index];
  std::lock_guard lock(c.mutex);
  if (!c.free) {
    // A new slab, its blocks listed so that they are handed out in address order.
    auto slab = std::make_unique<std::byte[]>(kSlabBytes);
    const std::size_t count = kSlabBytes / block;
    for (std::size_t i = count; i-- > 0;) {
      void* p = slab.get() + i * block;
      *static_cast<void**>(p) = c.free;
      c.free = p;
      HD_POISON(p, block);
    }
    c.slabs.push_back(std::move(slab));
  }
  void* p = c.free;
  HD_UNPOISON(p, block);
  c.free = *static_cast<void**>(p);
  return p;
}

void release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size == 0 || size > kLargest) {
    ::operator delete(p);
    return;
  }
  const std::size_t index = classOf(size);
  const std::size_t block = (index + 1) * kGrain;
  SizeClass& c = classes()[index];
  std::lock_guard lock(c.mutex);
  *static_cast<void**>(p) = c.free;
  c.free = p;
  HD_POISON(p, block);
}

}  // namespace hd::componentSlabs
