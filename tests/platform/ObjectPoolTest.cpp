// The object pool's run chunks: blocks taken while a Run lives come front to
// back, a block still live is never handed out again, and a chunk whose blocks
// are all freed is filled again rather than more memory taken.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ObjectPool.hpp"

using Platform::ObjectPool;

namespace {

struct Block {
  void* at;
  std::size_t bytes;
};

// Fills `n` blocks of sizes cycling through a few classes, each with its own byte.
std::vector<Block> fill(int n) {
  ObjectPool::Run run;
  std::vector<Block> out;
  for (int i = 0; i < n; ++i) {
    const std::size_t bytes = 24 + 40 * static_cast<std::size_t>(i % 5);
    void* p = ObjectPool::allocate(bytes);
    std::memset(p, i & 0xff, bytes);
    out.push_back({p, bytes});
  }
  return out;
}

bool intact(const std::vector<Block>& blocks, int firstIndex, int step) {
  for (size_t k = 0; k < blocks.size(); ++k) {
    const auto* bytes = static_cast<const unsigned char*>(blocks[k].at);
    const auto want = static_cast<unsigned char>((firstIndex + static_cast<int>(k) * step) & 0xff);
    for (std::size_t b = 0; b < blocks[k].bytes; ++b) {
      if (bytes[b] != want) return false;
    }
  }
  return true;
}

TEST(ObjectPool, ARunHandsOutAlignedBlocksInAddressOrder) {
  if (!ObjectPool::pooled()) GTEST_SKIP() << "sanitizer build: every block is the heap's";
  std::vector<Block> blocks = fill(200);
  int forward = 0;
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].at) % 16, 0u);
    if (i > 0 && blocks[i].at > blocks[i - 1].at) ++forward;
  }
  // One step back at most: where a chunk fills up and the next one starts.
  EXPECT_GE(forward, 198);
  for (const Block& b : blocks) ObjectPool::release(b.at, b.bytes);
}

TEST(ObjectPool, LiveBlocksSurviveLaterRunsAndFreedChunksAreFilledAgain) {
  if (!ObjectPool::pooled()) GTEST_SKIP() << "sanitizer build: every block is the heap's";
  // Several chunks' worth (a chunk is 256 KB), half of it kept alive.
  std::vector<Block> first = fill(6000);
  std::vector<Block> kept;
  for (size_t i = 0; i < first.size(); ++i) {
    if (i % 2 == 0) {
      kept.push_back(first[i]);
    } else {
      ObjectPool::release(first[i].at, first[i].bytes);
    }
  }
  const std::size_t inUse = ObjectPool::runChunksInUse();
  for (int round = 0; round < 20; ++round) {
    std::vector<Block> more = fill(6000);
    for (const Block& b : more) ObjectPool::release(b.at, b.bytes);
  }
  EXPECT_TRUE(intact(kept, 0, 2)) << "a later run overwrote a live block";
  // Twenty rounds of the same size reuse their chunks: about one round's worth
  // more than the kept half needs, not twenty.
  EXPECT_LE(ObjectPool::runChunksInUse() + ObjectPool::runChunksFree(), inUse + 8);
  for (const Block& b : kept) ObjectPool::release(b.at, b.bytes);
  EXPECT_LE(ObjectPool::runChunksInUse(), 1u);  // the one being filled
}

TEST(ObjectPool, OutsideARunFreedBlocksOfAClassComeBack) {
  if (!ObjectPool::pooled()) GTEST_SKIP() << "sanitizer build: every block is the heap's";
  void* a = ObjectPool::allocate(48);
  ObjectPool::release(a, 48);
  EXPECT_EQ(ObjectPool::allocate(40), a);  // the same 48-byte class
  ObjectPool::release(a, 40);
  // A block larger than every class is the heap's, and goes back to it.
  void* big = ObjectPool::allocate(4096);
  ObjectPool::release(big, 4096);
}

}  // namespace
