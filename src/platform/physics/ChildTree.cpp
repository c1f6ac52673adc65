#include "platform/physics/ChildTree.hpp"

#include <cstdint>
#include <cstring>
#include <limits>

namespace Platform::PhysicsDetail {

namespace {
// Leaves per leaf node: a few box tests beat one more level of nodes.
constexpr int kLeafSize = 4;

// A box corner's four floats side by side, which the compilers we build with
// turn into one register where the machine has them and four numbers where
// not. The refit runs after every eaten seed, a walk up the tree.
using Lanes = float __attribute__((vector_size(16)));
using Mask = int32_t __attribute__((vector_size(16)));

Lanes lanesOf(const btVector3& v) {
  Lanes l;
  std::memcpy(&l, v.m_floats, sizeof l);
  return l;
}
void store(btVector3& v, Lanes l) {
  std::memcpy(v.m_floats, &l, sizeof l);
}
// btVector3::setMin and setMax lane by lane: the other value where it is
// smaller (larger), the kept one otherwise, NaNs and signed zeros included.
Lanes lower(Lanes kept, Lanes other) {
  const Mask take = other < kept;
  return reinterpret_cast<Lanes>((reinterpret_cast<Mask>(other) & take) |
                                 (reinterpret_cast<Mask>(kept) & ~take));
}
Lanes higher(Lanes kept, Lanes other) {
  const Mask take = other > kept;
  return reinterpret_cast<Lanes>((reinterpret_cast<Mask>(other) & take) |
                                 (reinterpret_cast<Mask>(kept) & ~take));
}
// btVector3's ==: all four lanes equal.
bool allSet(Mask m) {
  uint64_t half[2];
  std::memcpy(half, &m, sizeof half);
  return (half[0] & half[1]) == ~uint64_t{0};
}
}  // namespace

void ChildTree::build(std::vector<Leaf>& leaves) {
  leaves_.swap(leaves);
  nodes_.clear();
  stale_.clear();
  if (leaves_.empty()) return;
  // A tree over n leaves in nodes of kLeafSize has fewer than 2n / kLeafSize + 1
  // nodes; reserve them so building never moves the array under a reference.
  nodes_.reserve(2 * leaves_.size() / kLeafSize + 2);
  buildRange(0, static_cast<int>(leaves_.size()), -1);
  stale_.reserve(nodes_.size());
}

void ChildTree::remove(int leaf) {
  if (leaf < 0 || leaf >= static_cast<int>(leaves_.size())) return;
  Leaf& l = leaves_[static_cast<size_t>(leaf)];
  // An inverted box: every overlap test with it fails, and unions skip it.
  constexpr float inf = std::numeric_limits<float>::infinity();
  l.lo.setValue(inf, inf, inf);
  l.hi.setValue(-inf, -inf, -inf);
  const int n = l.node;
  if (n >= 0 && !nodes_[static_cast<size_t>(n)].stale) {
    nodes_[static_cast<size_t>(n)].stale = true;
    stale_.push_back(n);
  }
}

void ChildTree::refitStale() {
  for (int leafNode : stale_) {
    nodes_[static_cast<size_t>(leafNode)].stale = false;
    // A box that did not shrink leaves every box above it as it was.
    for (int n = leafNode; n >= 0 && refit(n); n = nodes_[static_cast<size_t>(n)].parent) {
    }
  }
  stale_.clear();
}

bool ChildTree::refit(int index) {
  Node& n = nodes_[static_cast<size_t>(index)];
  constexpr float inf = std::numeric_limits<float>::infinity();
  Lanes lo = {inf, inf, inf, 0};
  Lanes hi = {-inf, -inf, -inf, 0};
  if (n.count > 0) {
    for (int i = n.first; i < n.first + n.count; ++i) {
      lo = lower(lo, lanesOf(leaves_[static_cast<size_t>(i)].lo));
      hi = higher(hi, lanesOf(leaves_[static_cast<size_t>(i)].hi));
    }
  } else {
    for (int c : {index + 1, n.first}) {
      lo = lower(lo, lanesOf(nodes_[static_cast<size_t>(c)].lo));
      hi = higher(hi, lanesOf(nodes_[static_cast<size_t>(c)].hi));
    }
  }
  if (allSet((lo == lanesOf(n.lo)) & (hi == lanesOf(n.hi)))) return false;
  store(n.lo, lo);
  store(n.hi, hi);
  return true;
}

// Halves the range in the leaves' own order: no sorting, and each box is the
// union of its two children's, so the build reads every leaf once.
int ChildTree::buildRange(int begin, int end, int parent) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  nodes_.back().parent = parent;
  if (end - begin <= kLeafSize) {
    Node& n = nodes_[static_cast<size_t>(index)];
    n.lo = leaves_[static_cast<size_t>(begin)].lo;
    n.hi = leaves_[static_cast<size_t>(begin)].hi;
    for (int i = begin; i < end; ++i) {
      Leaf& l = leaves_[static_cast<size_t>(i)];
      n.lo.setMin(l.lo);
      n.hi.setMax(l.hi);
      l.node = index;
    }
    n.first = begin;
    n.count = end - begin;
    return index;
  }
  const int mid = begin + (end - begin) / 2;
  const int left = buildRange(begin, mid, index);
  const int right = buildRange(mid, end, index);
  Node& n = nodes_[static_cast<size_t>(index)];
  const Node& l = nodes_[static_cast<size_t>(left)];
  const Node& r = nodes_[static_cast<size_t>(right)];
  n.lo = l.lo;
  n.hi = l.hi;
  n.lo.setMin(r.lo);
  n.hi.setMax(r.hi);
  n.first = right;
  n.count = 0;
  return index;
}

}  // namespace Platform::PhysicsDetail
