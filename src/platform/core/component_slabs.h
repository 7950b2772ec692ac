// Where components live in memory: slabs of same-sized blocks, one set per size, so that components of
// a type (and of others of its size) lie side by side rather than between the objects and strings
// made with them. Component's own operator new and delete use it; handles, ownership and the
// engine's rules stay as they are. Blocks freed are reused by the next component of their size;
// slabs are kept for the process's life.
#pragma once

#include <cstddef>

namespace hd::componentSlabs {

/// A block of at least `size` bytes, aligned for any ordinary type; sizes above the largest slab
/// size come from the global heap. Any thread (scene builds run on the loading worker).
void* allocate(std::size_t size);
/// Gives back a block `allocate(size)` returned.
void release(void* block, std::size_t size) noexcept;

}  // namespace hd::componentSlabs
