// Trigger contacts: found after the engine's step from its broadphase pairs,
// compared with the contacts of the step before, and delivered to components.
// The rules are written in PhysicsWorld.hpp and Collider.hpp.
#include <algorithm>

#include "platform/physics/PhysicsWorldImpl.hpp"
#include "platform/physics/ShapeOverlap.hpp"

namespace Platform {

using namespace PhysicsDetail;

namespace {

bool involves(const PairRecord& r, const Collider& c) {
  return r.a == &c || r.b == &c;
}

// Visits the leaves of a compound's AABB tree that overlap `volume`.
template <class F>
void visitOverlaps(const btDbvtNode* node, const btDbvtVolume& volume, F&& f) {
  if (!node || !Intersect(node->volume, volume)) return;
  if (node->isleaf()) {
    f(node->dataAsInt);
    return;
  }
  visitOverlaps(node->childs[0], volume, f);
  visitOverlaps(node->childs[1], volume, f);
}

bool byKey(const PairRecord& l, const PairRecord& r) {
  return l.key < r.key;
}

}  // namespace

PairRecord PhysicsWorld::Impl::makePair(Collider* x, Collider* y) {
  return makePair(x, x->order_, y, y->order_);
}

PairRecord PhysicsWorld::Impl::makePair(Collider* x, uint32_t xOrder, Collider* y,
                                        uint32_t yOrder) {
  if (xOrder > yOrder) {
    std::swap(x, y);
    std::swap(xOrder, yOrder);
  }
  PairRecord r;
  r.key = (static_cast<uint64_t>(xOrder) << 32) | yOrder;
  r.a = x;
  r.b = y;
  return r;
}

void PhysicsWorld::Impl::findContacts() {
  found.clear();
  btBroadphasePairArray& pairs = world->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& pair = pairs[i];
    auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getUserIndex2() == 0 && b->getUserIndex2() == 0) continue;  // solids only
    int ga = a->getUserIndex();
    int gb = b->getUserIndex();
    const Group& groupA = groups[static_cast<size_t>(ga)];
    const Group& groupB = groups[static_cast<size_t>(gb)];
    if (groupA.body >= 0 && groupA.body == groupB.body) continue;  // parts of one body
    collideGroups(ga, gb);
  }
  std::sort(found.begin(), found.end(), byKey);
}

// Every overlapping pair of children of two groups: each child of the smaller
// group queries the larger group's tree, in that group's own frame.
void PhysicsWorld::Impl::collideGroups(int g0, int g1) {
  if (groups[static_cast<size_t>(g0)].members.size() >
      groups[static_cast<size_t>(g1)].members.size()) {
    std::swap(g0, g1);
  }
  const Group* small = &groups[static_cast<size_t>(g0)];
  const Group* large = &groups[static_cast<size_t>(g1)];
  if (!small->hasMembers() || !large->hasMembers()) return;
  const btDbvt* tree = large->compound->getDynamicAabbTree();
  if (!tree && large->kind != GroupKind::BodyTrigger) return;
  btTransform toLarge =
      large->object->getWorldTransform().inverse() * small->object->getWorldTransform();
  for (size_t i = 0; i < small->members.size(); ++i) {
    if (small->members[i] < 0) continue;  // a part that left
    const ColliderEntry& ce = colliders[static_cast<size_t>(small->members[i])];
    btTransform child = toLarge * small->compound->getChildTransform(static_cast<int>(i));
    btVector3 lo, hi;
    ce.shape->getAabb(child, lo, hi);
    auto test = [&](const ColliderEntry& le) {
      if (overlaps(*ce.shape, child, *le.shape, large->compound->getChildTransform(le.child))) {
        found.push_back(makePair(ce.collider, le.collider));
      }
    };
    if (tree) {
      visitOverlaps(tree->m_root, btDbvtVolume::FromMM(lo, hi), [&](int j) {
        test(colliders[static_cast<size_t>(large->members[static_cast<size_t>(j)])]);
      });
    } else {
      // A box tooth is told from the seeds' leaves alone which it surely
      // touches and which it surely does not.
      const btBoxShape* box = ce.shape->getShapeType() == BOX_SHAPE_PROXYTYPE
                                  ? static_cast<const btBoxShape*>(ce.shape.get())
                                  : nullptr;
      large->triggers.query(lo, hi, [&](const ChildTree::Leaf& leaf) {
        const SphereBoxVerdict v = box && leaf.radius > 0
                                       ? sphereAgainstBox(leaf.centre, leaf.radius, *box, child)
                                       : SphereBoxVerdict::Unsure;
        if (v == SphereBoxVerdict::Apart) return;
        // The trigger tree still lists children that left since its build.
        const ColliderEntry& le = colliders[static_cast<size_t>(leaf.slot)];
        if (!le.collider || le.group != g1) return;
        // The leaf's sphere is its shape where its child sits, so a sure
        // overlap needs neither read again, nor the collider's order.
        if (v == SphereBoxVerdict::Overlap) {
          found.push_back(makePair(ce.collider, ce.collider->order_, le.collider, leaf.order));
        } else {
          test(le);
        }
      });
    }
  }
}

// One event per pair, in key order: enter for a new overlap, stay for one that
// holds, exit for one that no longer does.
void PhysicsWorld::Impl::diffContacts() {
  events.clear();
  nextActive.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < found.size() || j < active.size()) {
    if (j == active.size() || (i < found.size() && found[i].key < active[j].key)) {
      nextActive.push_back(found[i]);
      events.push_back({ContactKind::Enter, found[i]});
      ++i;
    } else if (i == found.size() || active[j].key < found[i].key) {
      events.push_back({ContactKind::Exit, active[j]});
      ++j;
    } else {
      nextActive.push_back(active[j]);
      events.push_back({ContactKind::Stay, active[j]});
      ++i;
      ++j;
    }
  }
  active.swap(nextActive);
}

PairRecord* PhysicsWorld::Impl::findActive(uint64_t key) {
  auto it = std::lower_bound(active.begin(), active.end(), key,
                             [](const PairRecord& r, uint64_t k) { return r.key < k; });
  return it != active.end() && it->key == key ? &*it : nullptr;
}

void PhysicsWorld::Impl::deliverAll() {
  delivering = true;
  deliverPendingExits();
  // By index: handlers never add events, but they may end contacts (which the
  // look-ups below notice) and forget colliders (which null the entries).
  for (size_t i = 0; i < events.size(); ++i) {
    ContactEvent e = events[i];
    if (!e.pair.a || !e.pair.b) continue;
    if (e.kind != ContactKind::Exit) {
      PairRecord* held = findActive(e.pair.key);
      if (!held) continue;  // a handler ended it: its exit is queued
      held->entered = true;
    }
    deliver(e.kind, *e.pair.a, *e.pair.b);
  }
  deliverPendingExits();
  events.clear();
  delivering = false;
}

void PhysicsWorld::Impl::deliverPendingExits() {
  // Exit handlers may end more contacts; those join the end of this list.
  for (size_t i = 0; i < pendingExits.size(); ++i) {
    PairRecord r = pendingExits[i];
    if (r.a && r.b) deliver(ContactKind::Exit, *r.a, *r.b);
  }
  pendingExits.clear();
}

// A collider left the world: its contacts end. Those already entered get an
// exit; one whose enter is still queued in this delivery simply never starts.
void PhysicsWorld::Impl::endPairsOf(const Collider& c) {
  size_t out = 0;
  for (size_t i = 0; i < active.size(); ++i) {
    const PairRecord& r = active[i];
    if (involves(r, c)) {
      if (r.entered) pendingExits.push_back(r);
      continue;
    }
    active[out++] = r;
  }
  active.resize(out);
}

// A collider is about to be freed: the exits of its contacts go out now, while
// it is intact. One at a time, since each handler may change the lists.
void PhysicsWorld::Impl::flushDying(const Collider& c) {
  endPairsOf(c);
  for (;;) {
    auto it = std::find_if(pendingExits.begin(), pendingExits.end(),
                           [&](const PairRecord& r) { return involves(r, c); });
    if (it == pendingExits.end()) return;
    PairRecord r = *it;
    pendingExits.erase(it);
    delivering = true;
    deliver(ContactKind::Exit, *r.a, *r.b);
    delivering = false;
  }
}

// The collider's memory goes: no list may keep it, and nothing is delivered.
void PhysicsWorld::Impl::forget(const Collider& c) {
  std::erase_if(active, [&](const PairRecord& r) { return involves(r, c); });
  std::erase_if(nextActive, [&](const PairRecord& r) { return involves(r, c); });
  std::erase_if(found, [&](const PairRecord& r) { return involves(r, c); });
  for (auto& r : pendingExits) {
    if (involves(r, c)) r.a = r.b = nullptr;
  }
  for (auto& e : events) {
    if (involves(e.pair, c)) e.pair.a = e.pair.b = nullptr;
  }
}

namespace {
void deliverTo(ContactKind kind, Collider& self, Collider& other) {
  const GameObject& object = self.gameObject();
  const uint8_t hook = kind == ContactKind::Enter  ? ComponentType::kTriggerEnter
                       : kind == ContactKind::Stay ? ComponentType::kTriggerStay
                                                   : ComponentType::kTriggerExit;
  // Most contacts reach an object none of whose components listens for them.
  if ((object.callPoints() & hook) == 0) return;
  const auto& components = object.components();
  // Components added by a handler wait for the next contact. Only the
  // components the object's listener bits name are read; the bits are read
  // again after each call, so a handler that removes a component moves the
  // walk on exactly as an index over the list would.
  const size_t n = components.size();
  for (size_t i = 0; i < n && i < components.size(); ++i) {
    if (i < 16) {
      const uint32_t ahead = object.contactListeners() & (~0u << i);
      if (ahead == 0) break;
      i = static_cast<size_t>(__builtin_ctz(ahead));
      if (i >= n || i >= components.size()) break;
    }
    Component& c = *components[i];
    if (!CallPoints::uses(c, hook) || !c.isActiveAndEnabled() || c.destroyPending()) continue;
    switch (kind) {
      case ContactKind::Enter:
        CallPoints::triggerEnter(c, other);
        break;
      case ContactKind::Stay:
        CallPoints::triggerStay(c, other);
        break;
      case ContactKind::Exit:
        CallPoints::triggerExit(c, other);
        break;
    }
  }
}
}  // namespace

void PhysicsWorld::Impl::deliver(ContactKind kind, Collider& a, Collider& b) {
  deliverTo(kind, a, b);
  deliverTo(kind, b, a);
}

}  // namespace Platform
