#include "platform/physics/ChildTree.hpp"

#include <algorithm>
#include <limits>

namespace Platform::PhysicsDetail {

namespace {
// Leaves per leaf node: a few box tests beat one more level of nodes.
constexpr int kLeafSize = 4;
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
  btVector3 lo(inf, inf, inf);
  btVector3 hi(-inf, -inf, -inf);
  if (n.count > 0) {
    for (int i = n.first; i < n.first + n.count; ++i) {
      lo.setMin(leaves_[static_cast<size_t>(i)].lo);
      hi.setMax(leaves_[static_cast<size_t>(i)].hi);
    }
  } else {
    for (int c : {index + 1, n.first}) {
      lo.setMin(nodes_[static_cast<size_t>(c)].lo);
      hi.setMax(nodes_[static_cast<size_t>(c)].hi);
    }
  }
  if (lo == n.lo && hi == n.hi) return false;
  n.lo = lo;
  n.hi = hi;
  return true;
}

int ChildTree::buildRange(int begin, int end, int parent) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
  nodes_.back().parent = parent;
  btVector3 lo = leaves_[static_cast<size_t>(begin)].lo;
  btVector3 hi = leaves_[static_cast<size_t>(begin)].hi;
  btVector3 clo = (lo + hi) * 0.5f;
  btVector3 chi = clo;
  for (int i = begin; i < end; ++i) {
    const Leaf& l = leaves_[static_cast<size_t>(i)];
    lo.setMin(l.lo);
    hi.setMax(l.hi);
    btVector3 c = (l.lo + l.hi) * 0.5f;
    clo.setMin(c);
    chi.setMax(c);
  }
  nodes_[static_cast<size_t>(index)].lo = lo;
  nodes_[static_cast<size_t>(index)].hi = hi;
  if (end - begin <= kLeafSize) {
    nodes_[static_cast<size_t>(index)].first = begin;
    nodes_[static_cast<size_t>(index)].count = end - begin;
    for (int i = begin; i < end; ++i) leaves_[static_cast<size_t>(i)].node = index;
    return index;
  }
  // Split at the median along the axis where the centres spread most.
  const int axis = (chi - clo).maxAxis();
  const int mid = begin + (end - begin) / 2;
  std::nth_element(leaves_.begin() + begin, leaves_.begin() + mid, leaves_.begin() + end,
                   [axis](const Leaf& a, const Leaf& b) {
                     return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
                   });
  buildRange(begin, mid, index);
  const int right = buildRange(mid, end, index);
  nodes_[static_cast<size_t>(index)].first = right;
  nodes_[static_cast<size_t>(index)].count = 0;
  return index;
}

}  // namespace Platform::PhysicsDetail
