// Memory for scene objects, transforms' owners and components: blocks of a few
// size classes carved from large slabs, so that a cob of thousands of seeds
// lies in a few runs of memory rather than thousands of scattered heap blocks.
#pragma once

#include <cstddef>

namespace Platform {

// Decisions: blocks are never given back to the system (a slab is kept for the
// next cob, which is about as large); a block larger than the biggest class,
// and every block in a sanitizer build (so that use-after-free is still
// caught), goes to the ordinary heap. Not thread-safe, like the object
// registry it sits beside: scene objects live on the game thread.
class ObjectPool {
 public:
  static void* allocate(std::size_t bytes);
  static void release(void* block, std::size_t bytes) noexcept;
};

}  // namespace Platform
