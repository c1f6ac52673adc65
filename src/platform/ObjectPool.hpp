// Memory for scene objects, transforms' owners and components: blocks of a few
// size classes carved from large slabs, so that a cob of thousands of seeds
// lies in a few runs of memory rather than thousands of scattered heap blocks;
// and, while a template is copied, one block after another in the copy's walk
// order, so that the passes over a copy (activation, destroy hooks, frees)
// read memory front to back.
#pragma once

#include <cstddef>

namespace Platform {

// Decisions: blocks are never given back to the system (a slab is kept for the
// next cob, which is about as large); a block larger than the biggest class,
// and every block in a sanitizer build (so that use-after-free is still
// caught), goes to the ordinary heap. Not thread-safe, like the object
// registry it sits beside: scene objects live on the game thread.
//
// Every pooled block lies in an aligned chunk whose header says how it is
// used: a slab of one size class (a freed block goes back to its class's
// list), or a run chunk, filled front to back while a Run lives and counting
// its live blocks; a run chunk is used again, from its front, once every block
// in it has been freed. Consecutive Runs share the chunk they are filling, so
// thousands of small copies (a seed at a time) fill chunks as one large one
// does; a block freed from a run chunk is not reused before the whole chunk
// is, which costs at most the chunks a long-lived copy shares with others.
class ObjectPool {
 public:
  static void* allocate(std::size_t bytes);
  static void release(void* block, std::size_t bytes) noexcept;

  // While one lives (they nest), pooled blocks are taken in order from run
  // chunks instead of from the size classes.
  class Run {
   public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
  };

  // Figures for tests: run chunks in use (some block live, or being filled)
  // and run chunks free for the next run.
  static std::size_t runChunksInUse();
  static std::size_t runChunksFree();
  static constexpr bool pooled() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
  }
};

// A standard allocator over the pool, for the object tree's own lists (a
// seed's component list), so that they sit beside the objects they list.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(ObjectPool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { ObjectPool::release(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace Platform
