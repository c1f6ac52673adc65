#include "platform/physics/ChildTree.hpp"

#include <algorithm>

namespace Platform::PhysicsDetail {

namespace {
// Leaves per leaf node: a few box tests beat one more level of nodes.
constexpr int kLeafSize = 4;
}  // namespace

void ChildTree::build(std::vector<Leaf>& leaves) {
  leaves_.swap(leaves);
  nodes_.clear();
  if (leaves_.empty()) return;
  // A tree over n leaves in nodes of kLeafSize has fewer than 2n / kLeafSize + 1
  // nodes; reserve them so building never moves the array under a reference.
  nodes_.reserve(2 * leaves_.size() / kLeafSize + 2);
  buildRange(0, static_cast<int>(leaves_.size()));
}

int ChildTree::buildRange(int begin, int end) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.emplace_back();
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
    return index;
  }
  // Split at the median along the axis where the centres spread most.
  const int axis = (chi - clo).maxAxis();
  const int mid = begin + (end - begin) / 2;
  std::nth_element(leaves_.begin() + begin, leaves_.begin() + mid, leaves_.begin() + end,
                   [axis](const Leaf& a, const Leaf& b) {
                     return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
                   });
  buildRange(begin, mid);
  const int right = buildRange(mid, end);
  nodes_[static_cast<size_t>(index)].first = right;
  nodes_[static_cast<size_t>(index)].count = 0;
  return index;
}

}  // namespace Platform::PhysicsDetail
