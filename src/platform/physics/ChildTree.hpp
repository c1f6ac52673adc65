// The bounding-box tree over the children of one body's trigger group, in the
// body's own frame, that the contact search queries with each tooth. Used by
// the physics sources only.
//
// Seeds join a cob all at once when it loads and leave one at a time as they
// are eaten. The tree is built over the current children when any joined, in
// linear time: it halves them in the order they joined, without sorting, into
// one array. A body's parts join in the order they come alive, which keeps
// neighbours together (a cob's seeds come ring by ring, each ring round its
// circumference), so halving that order splits along the cob and then round
// each ring. Another order makes the queries slower, never their answers: a
// query finds every leaf it overlaps whatever the shape, and the contacts
// found are sorted by pair before they are compared and delivered.
// A child that leaves has its box emptied and the boxes above it shrunk, a
// walk up the tree, so the teeth's queries stop short of the seeds already
// eaten. That makes a load
// one sequential build instead of thousands of insertions into a linked tree.
// The shrinking waits for the next step (refitStale), so a cob released whole
// drops its seeds without walking the tree once per seed.
// The price is on the rare other path: one part joining a body that already
// has many rebuilds that body's whole tree.
// Ray casts through such a body test its parts one by one, since the engine
// keeps no tree for it either; the game casts no rays at its cobs.
#pragma once

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

namespace Platform::PhysicsDetail {

class ChildTree {
 public:
  struct Leaf {
    btVector3 lo, hi;
    // A sphere's centre and radius (0: not a sphere), so that a tooth far
    // from a seed is told so without reading the seed's shape or entry.
    btVector3 centre{0, 0, 0};
    btScalar radius = 0;
    int slot;  // collider slot
    int node = -1;
    // The collider's registration order, which keys its contacts: a contact
    // found from the leaf needs no read of the collider itself.
    uint32_t order = 0;
  };

  // Replaces the tree with one over `leaves` (handing back the old ones'
  // storage in their place); `placed(slot, leaf)` is told where each went.
  template <class F>
  void build(std::vector<Leaf>& leaves, F&& placed) {
    build(leaves);
    for (size_t i = 0; i < leaves_.size(); ++i) placed(leaves_[i].slot, static_cast<int>(i));
  }
  void build(std::vector<Leaf>& leaves);
  // The leaf at `leaf` (as placed by build) no longer overlaps anything; the
  // boxes above it shrink at the next refitStale (until then a query may
  // still visit the nodes above it, never the leaf).
  void remove(int leaf);
  void refitStale();
  void clear() {
    nodes_.clear();
    leaves_.clear();
    stale_.clear();
  }
  bool empty() const { return leaves_.empty(); }

  // Calls f(leaf) for every leaf whose box overlaps [lo, hi].
  template <class F>
  void query(const btVector3& lo, const btVector3& hi, F&& f) const {
    if (nodes_.empty()) return;
    int stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& n = nodes_[static_cast<size_t>(stack[--top])];
      if (!overlap(n.lo, n.hi, lo, hi)) continue;
      if (n.count > 0) {
        for (int i = n.first; i < n.first + n.count; ++i) {
          const Leaf& l = leaves_[static_cast<size_t>(i)];
          if (overlap(l.lo, l.hi, lo, hi)) f(l);
        }
      } else {
        stack[top++] = n.first;                                   // right child
        stack[top++] = static_cast<int>(&n - nodes_.data()) + 1;  // left child
      }
    }
  }

 private:
  // An inner node (count 0) has its left child next to it and its right at
  // `first`; a leaf node covers leaves [first, first + count).
  struct Node {
    btVector3 lo, hi;
    int first = 0;
    int count = 0;
    int parent = -1;
    bool stale = false;  // a leaf node listed in stale_
  };

  static bool overlap(const btVector3& alo, const btVector3& ahi, const btVector3& blo,
                      const btVector3& bhi) {
    return alo.x() <= bhi.x() && ahi.x() >= blo.x() && alo.y() <= bhi.y() && ahi.y() >= blo.y() &&
           alo.z() <= bhi.z() && ahi.z() >= blo.z();
  }
  int buildRange(int begin, int end, int parent);
  // Recomputes the node's box from its children; whether it changed.
  bool refit(int node);

  std::vector<Node> nodes_;
  std::vector<Leaf> leaves_;
  std::vector<int> stale_;  // leaf nodes with a removed leaf since the last refit
};

}  // namespace Platform::PhysicsDetail
