#include "platform/ObjectPool.hpp"

#include <array>
#include <cstdint>
#include <new>

namespace Platform {

namespace {

constexpr bool kPooled = ObjectPool::pooled();

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 48;  // blocks of 16 to 768 bytes
constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kChunksAtOnce = 8;  // taken from the system together: less waste in alignment

struct Free {
  Free* next;
};

// The front of every chunk; blocks start after it.
struct alignas(64) Chunk {
  bool run = false;
  uint32_t live = 0;     // run chunks: blocks handed out and not yet freed
  std::size_t used = 0;  // run chunks: bytes handed out from the front
  Chunk* nextFree = nullptr;
};
constexpr std::size_t kHeader = sizeof(Chunk);
static_assert(kHeader % kGrain == 0);

Chunk* chunkOf(void* block) {
  return reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(block) & ~(kChunkBytes - 1));
}

class Pools {
 public:
  void* allocate(std::size_t c) {
    if (runs_ > 0) return bump((c + 1) * kGrain);
    if (!free_[c]) refill(c);
    Free* f = free_[c];
    free_[c] = f->next;
    return f;
  }
  void release(void* block, std::size_t c) {
    Chunk* chunk = chunkOf(block);
    if (chunk->run) {
      if (--chunk->live == 0 && chunk != open_) recycle(chunk);
      return;
    }
    auto* f = static_cast<Free*>(block);
    f->next = free_[c];
    free_[c] = f;
  }
  void beginRun() { ++runs_; }
  void endRun() { --runs_; }
  std::size_t runChunksInUse() const { return runChunks_ - freeRunChunks_; }
  std::size_t runChunksFree() const { return freeRunChunks_; }

 private:
  // Out of line, here and below: taking a new chunk is rare, and inlined it
  // made every allocation save and restore registers.
  // Blocks go on the list highest address first, so that objects made one
  // after another come out in address order.
  [[gnu::noinline]] void refill(std::size_t c) {
    const std::size_t block = (c + 1) * kGrain;
    const std::size_t count = (kChunkBytes - kHeader) / block;
    char* slab = reinterpret_cast<char*>(newChunk(false));
    for (std::size_t i = count; i-- > 0;) {
      auto* f = reinterpret_cast<Free*>(slab + kHeader + i * block);
      f->next = free_[c];
      free_[c] = f;
    }
  }

  void* bump(std::size_t bytes) {
    if (!open_ || open_->used + bytes > kChunkBytes) [[unlikely]]
      openNext();
    void* block = reinterpret_cast<char*>(open_) + open_->used;
    open_->used += bytes;
    ++open_->live;
    return block;
  }

  [[gnu::noinline]] void openNext() {
    Chunk* full = open_;
    open_ = nullptr;
    if (full && full->live == 0) {
      full->used = kHeader;  // every block already freed: fill it again
      open_ = full;
    } else {
      open_ = takeRunChunk();
    }
  }

  Chunk* takeRunChunk() {
    Chunk* chunk = freeRuns_;
    if (chunk) {
      freeRuns_ = chunk->nextFree;
      --freeRunChunks_;
    } else {
      chunk = newChunk(true);
      ++runChunks_;
    }
    chunk->used = kHeader;
    chunk->live = 0;
    return chunk;
  }

  void recycle(Chunk* chunk) {
    chunk->nextFree = freeRuns_;
    freeRuns_ = chunk;
    ++freeRunChunks_;
  }

  Chunk* newChunk(bool run) {
    if (spareChunks_ == 0) {
      spare_ = static_cast<char*>(
          ::operator new(kChunkBytes* kChunksAtOnce, std::align_val_t(kChunkBytes)));
      spareChunks_ = kChunksAtOnce;
    }
    auto* chunk = new (spare_) Chunk;
    spare_ += kChunkBytes;
    --spareChunks_;
    chunk->run = run;
    chunk->used = kHeader;
    return chunk;
  }

  std::array<Free*, kClasses> free_{};
  int runs_ = 0;
  Chunk* open_ = nullptr;  // the run chunk being filled
  Chunk* freeRuns_ = nullptr;
  std::size_t runChunks_ = 0;
  std::size_t freeRunChunks_ = 0;
  char* spare_ = nullptr;
  std::size_t spareChunks_ = 0;
};

// Made on first use and never freed, so that it outlives every static
// object; a plain pointer rather than a function's static, whose guard every
// block would test.
constinit Pools* thePools = nullptr;

[[gnu::noinline]] Pools& makePools() {
  thePools = new Pools;
  return *thePools;
}

inline Pools& pools() {
  return thePools ? *thePools : makePools();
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

ObjectPool::Run::Run() {
  if (kPooled) pools().beginRun();
}

ObjectPool::Run::~Run() {
  if (kPooled) pools().endRun();
}

std::size_t ObjectPool::runChunksInUse() {
  return kPooled ? pools().runChunksInUse() : 0;
}

std::size_t ObjectPool::runChunksFree() {
  return kPooled ? pools().runChunksFree() : 0;
}

}  // namespace Platform
