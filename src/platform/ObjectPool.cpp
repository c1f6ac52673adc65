#include "platform/ObjectPool.hpp"

#include <array>
#include <new>

namespace Platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 48;  // blocks of 16 to 768 bytes
constexpr std::size_t kSlabBytes = 256 * 1024;

struct Free {
  Free* next;
};

class Pools {
 public:
  void* allocate(std::size_t c) {
    if (!free_[c]) refill(c);
    Free* f = free_[c];
    free_[c] = f->next;
    return f;
  }
  void release(void* block, std::size_t c) {
    auto* f = static_cast<Free*>(block);
    f->next = free_[c];
    free_[c] = f;
  }

 private:
  // Blocks go on the list highest address first, so that objects made one
  // after another (a copy's walk) come out in address order.
  void refill(std::size_t c) {
    const std::size_t block = (c + 1) * kGrain;
    const std::size_t count = kSlabBytes / block;
    char* slab = static_cast<char*>(::operator new(block* count));
    for (std::size_t i = count; i-- > 0;) release(slab + i * block, c);
  }
  std::array<Free*, kClasses> free_{};
};

Pools& pools() {
  static Pools* p = new Pools;  // outlives every static object
  return *p;
}

std::size_t classOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}

}  // namespace

void* ObjectPool::allocate(std::size_t bytes) {
  const std::size_t c = classOf(bytes);
  if (!kPooled || c >= kClasses) return ::operator new(bytes);
  return pools().allocate(c);
}

void ObjectPool::release(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = classOf(bytes);
  if (!kPooled || c >= kClasses) {
    ::operator delete(block);
    return;
  }
  pools().release(block, c);
}

}  // namespace Platform
