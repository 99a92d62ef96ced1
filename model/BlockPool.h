#pragma once
// Memory for the song's many small objects (notes and effects): a song of
// 28 pages holds some 48,000 notes, and one heap allocation per note was
// most of the time it took to open or close one.
//
// Objects are carved from 64 KiB blocks, one pool per 16-byte size class.
// Each thread has pools of its own, so the common case takes no lock; an
// object freed by another thread than the one that made it goes back to its
// pool through a lock-free list. A block that empties is handed out in
// address order again; a pool keeps as many empty blocks as it has blocks in
// use (at least two) and gives the rest back to the heap. Pools of a thread
// that ends are kept for the next thread.
#include <cstddef>
#include <memory>

namespace blockpool {

// Objects larger than this come from the ordinary heap.
constexpr std::size_t kMaxPooledSize = 128;
constexpr std::size_t kBlockSize = 64 * 1024;

// Never returns null: throws std::bad_alloc when no block can be had.
void* Allocate(std::size_t size);
// size must be the size the object was allocated with.
void Free(void* p, std::size_t size) noexcept;

// Blocks held by the calling thread's pools (for tests).
std::size_t ThreadBlockCount();

}  // namespace blockpool

// Address sanitizer builds keep every object on the ordinary heap, so that
// leaks and uses after free of single notes are still found.
#if defined(__SANITIZE_ADDRESS__)
#define PLK_HEAP_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLK_HEAP_ONLY 1
#endif
#endif

// Inside a class: its objects (and those of its subclasses, whose size the
// virtual destructor passes on) come from the block pools.
#ifdef PLK_HEAP_ONLY
#define PLK_BLOCK_ALLOCATED
#else
#define PLK_BLOCK_ALLOCATED                                                                   \
  static void* operator new(std::size_t size) { return blockpool::Allocate(size); }          \
  static void operator delete(void* p, std::size_t size) noexcept { blockpool::Free(p, size); }
#endif

namespace blockpool {

// For the small arrays the song keeps by the thousand (a note's effects):
// up to the largest pooled size from the pools, larger ones from the heap.
template <class T>
struct Allocator {
  static_assert(alignof(T) <= alignof(std::max_align_t), "pool slots keep the heap's alignment only");
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
#ifndef PLK_HEAP_ONLY
    if (n <= kMaxPooledSize / sizeof(T)) return static_cast<T*>(Allocate(n * sizeof(T)));
#endif
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
#ifndef PLK_HEAP_ONLY
    if (n <= kMaxPooledSize / sizeof(T)) return Free(p, n * sizeof(T));
#endif
    std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(const Allocator<U>&) const noexcept {
    return false;
  }
};

}  // namespace blockpool
