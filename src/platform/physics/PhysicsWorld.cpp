// PhysicsWorld: registration of colliders and bodies, placement from and to
// transforms, and the step. Contacts are in PhysicsContacts.cpp, ray casts in
// PhysicsQueries.cpp.
#include "platform/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/Assert.hpp"
#include "platform/Log.hpp"
#include "platform/physics/PhysicsWorldImpl.hpp"

namespace Platform {

using namespace PhysicsDetail;

namespace {

// Broadphase filter bits: which kinds of group may pair at all. Kinematic and
// static solids never touch each other; triggers touch everything.
constexpr int kDynamicBit = 1 << 6;
constexpr int kKinematicBit = 1 << 7;
constexpr int kStaticBit = 1 << 8;
constexpr int kTriggerBit = 1 << 9;
constexpr int kAll = kDynamicBit | kKinematicBit | kStaticBit | kTriggerBit;

// Shapes smaller than this are kept at this size: a zero-sized collider is a
// point, not an invalid shape.
constexpr float kMinExtent = 1e-4f;
// Bullet rounds boxes by their margin; keep it well inside small seeds.
constexpr float kBoxMargin = 0.04f;
// A batch of this many new children rebuilds a compound's tree.
constexpr int kRebuildAfter = 16;
// Below this many leaves the engine's rebuild pairs leaves bottom-up, which
// takes time cubic in the count: 128, its default, made joining 600 parts to
// one body a dropped frame. Splitting top-down to the last few leaves builds a
// tree as good for a few box queries a step, in n log n.
constexpr int kBottomUpLeaves = 4;

// The engine's allocations go through operator new, so the allocation counter
// of the benchmarks sees them like every other allocation, and through a pool
// of blocks by power-of-two size: the engine makes and frees pair caches and
// collision algorithms whenever two bodies start or stop touching, and shapes
// with every collider, so a freed block is kept for the next request of its
// size instead of going back. The pool keeps what the busiest moment needed;
// larger blocks go straight to operator new. One lock for all
// worlds: the engine allocates rarely, and worlds may live on other threads.
class EnginePool {
 public:
  static constexpr size_t kHeader = 16;  // keeps the engine's blocks 16-byte aligned
  static constexpr int kClasses = 13;    // 32 bytes to 128 KiB

  void* allocate(size_t size) {
    const int c = classOf(size + kHeader);
    void* block = nullptr;
    if (c < kClasses) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!free_[c]) refill(c);
      Free* f = free_[c];
      free_[c] = f->next;
      block = f;
    } else {
      block = ::operator new(size + kHeader);
    }
    *static_cast<int*>(block) = c;
    return static_cast<char*>(block) + kHeader;
  }

  void release(void* p) {
    if (!p) return;
    void* block = static_cast<char*>(p) - kHeader;
    const int c = *static_cast<int*>(block);
    if (c >= kClasses) {
      ::operator delete(block);
      return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto* f = static_cast<Free*>(block);
    f->next = free_[c];
    free_[c] = f;
  }

 private:
  struct Free {
    Free* next;
  };
  // A run of blocks of class c in one allocation (a slab, kept for good): the
  // pool grows with the most pairs that ever touched at once, and growing a
  // slab at a time makes that a rare allocation instead of one per new pair.
  void refill(int c) {
    const size_t block = size_t{32} << c;
    const size_t count = std::max<size_t>(4, kSlabBytes / block);
    char* slab = static_cast<char*>(::operator new(block* count));
    for (size_t i = count; i-- > 0;) {
      auto* f = reinterpret_cast<Free*>(slab + i * block);
      f->next = free_[c];
      free_[c] = f;
    }
  }
  static constexpr size_t kSlabBytes = 64 * 1024;
  static int classOf(size_t bytes) {
    int c = 0;
    while (c < kClasses && (size_t{32} << c) < bytes) ++c;
    return c;
  }
  std::mutex mutex_;
  std::array<Free*, kClasses> free_{};
};

EnginePool& enginePool() {
  static EnginePool* pool = new EnginePool;  // outlives every world, static ones included
  return *pool;
}
void* engineAlloc(size_t size) {
  return enginePool().allocate(size);
}
void engineFree(void* p) {
  enginePool().release(p);
}
void installAllocator() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(&engineAlloc, &engineFree);
    return true;
  }();
  (void)installed;
}

// Trigger groups never reach the narrowphase: their contacts are found child
// by child after the step (PhysicsContacts.cpp).
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a->getUserIndex2() != 0 || b->getUserIndex2() != 0) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// A sphere's radius at this scale.
float sphereRadius(const Collider::Shape& s, const Vector3& sc) {
  return std::max(std::abs(s.radius) * std::max({sc.x, sc.y, sc.z}), kMinExtent);
}

ShapePtr makeShape(const Collider::Shape& s, const Vector3& scale) {
  Vector3 sc = glm::abs(scale);
  switch (s.kind) {
    case Collider::Shape::Kind::Box: {
      Vector3 half = glm::max(0.5f * glm::abs(s.size) * sc, Vector3(kMinExtent));
      auto* box = new btBoxShape(toBt(half));
      float smallest = std::min({half.x, half.y, half.z});
      box->setMargin(std::min(kBoxMargin, 0.1f * smallest));
      return ShapePtr(box);
    }
    case Collider::Shape::Kind::Sphere: {
      return ShapePtr(new btSphereShape(sphereRadius(s, sc)));
    }
    case Collider::Shape::Kind::Capsule: {
      int axis = std::clamp(static_cast<int>(s.axis), 0, 2);
      float along = sc[axis];
      float across = std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
      float r = std::max(std::abs(s.radius) * across, kMinExtent);
      float cylinder = std::max(std::abs(s.height) * along - 2 * r, 0.0f);
      if (axis == 0) return ShapePtr(new btCapsuleShapeX(r, cylinder));
      if (axis == 2) return ShapePtr(new btCapsuleShapeZ(r, cylinder));
      return ShapePtr(new btCapsuleShape(r, cylinder));
    }
  }
  return ShapePtr(new btSphereShape(kMinExtent));
}

// Where a collider's shape sits in the world: its centre, its object's world
// rotation, its object's world scale.
struct Placement {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;
};

Placement placementOf(const Collider& c) {
  Placement p;
  c.transform().worldPlacement(c.center(), p.position, p.rotation, p.scale);
  p.scale = glm::abs(p.scale);
  return p;
}

// A slot taken from a table: when it was a new one, the table's free list
// gets room for every slot there is, so that freeing them all (a cob's seeds
// eaten one by one) never grows it in play. Room doubles, like the table.
template <class T>
uint32_t acquireSlot(SlotTable<T>& table) {
  const uint32_t slot = table.acquire();
  if (table.freeSlots().capacity() < table.size()) table.reserve(2 * table.size());
  return slot;
}

template <class T>
void swapRemove(std::vector<int>& list, int index, T setIndex) {
  int last = static_cast<int>(list.size()) - 1;
  if (index != last) {
    list[static_cast<size_t>(index)] = list[static_cast<size_t>(last)];
    setIndex(list[static_cast<size_t>(index)], index);
  }
  list.pop_back();
}

}  // namespace

// --- PhysicsWorld ----------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene) {
  installAllocator();
  impl_ = std::make_unique<Impl>(*this);
  scene_.addSystem(*this, SystemOrder::Physics);
}

PhysicsWorld::~PhysicsWorld() {
  scene_.removeSystem(*this);
  // Colliders and bodies normally leave before the world; any still here
  // forget it, so they do not reach back into a freed world.
  for (auto& e : impl_->colliders) {
    if (e.collider) {
      e.collider->world_ = nullptr;
      e.collider->slot_ = -1;
    }
  }
  for (auto& g : impl_->groups) {
    if (g.used && g.parkedBy) {
      g.parkedBy->world_ = nullptr;
      g.parkedBy->parked_ = -1;
    }
  }
  for (auto& b : impl_->bodies) {
    if (b.body) {
      b.body->world_ = nullptr;
      b.body->slot_ = -1;
    }
  }
}

void PhysicsWorld::setGravity(const Vector3& gravity) {
  gravity_ = gravity;
  impl_->world->setGravity(toBt(gravity));
}

void PhysicsWorld::physicsStep(float fixedDeltaTime) {
  Impl& w = *impl_;
  if (w.stepping) {
    CORN_MISUSE("PhysicsWorld: physicsStep inside a physics step");
    Log::error("PhysicsWorld: physicsStep called from inside a physics step; ignored");
    return;
  }
  w.stepping = true;
  w.flushPending();
  w.sync();
  if (fixedDeltaTime > 0) w.simulate(fixedDeltaTime);
  w.writeBack();
  w.findContacts();
  w.diffContacts();
  w.deliverAll();
  w.stepping = false;
}

size_t PhysicsWorld::contactCount() const {
  return impl_->active.size();
}

void PhysicsWorld::reserve(size_t colliders, size_t contacts) {
  Impl& w = *impl_;
  w.colliders.reserve(colliders);
  w.pending.reserve(colliders);
  w.found.reserve(contacts);
  w.active.reserve(contacts);
  w.nextActive.reserve(contacts);
  w.events.reserve(contacts * 2);
  w.pendingExits.reserve(contacts);
}

void PhysicsWorld::addCollider(Collider& c) {
  if (c.slot_ >= 0) return;
  if (c.order_ == 0) c.order_ = impl_->nextOrder++;
  int slot = impl_->allocCollider(c);
  c.slot_ = slot;
  impl_->markPending(slot);
}

void PhysicsWorld::removeCollider(Collider& c, bool park) {
  if (c.slot_ < 0) return;
  Impl& w = *impl_;
  int slot = c.slot_;
  ColliderEntry& e = w.colliders[static_cast<size_t>(slot)];
  if (e.group >= 0) {
    if (park && w.groups[static_cast<size_t>(e.group)].kind == GroupKind::Static) {
      w.park(slot);
    } else {
      w.detach(slot);
    }
  }
  e.pending = false;
  e.shape.reset();
  e.collider = nullptr;
  w.colliders.free(static_cast<uint32_t>(slot));
  c.slot_ = -1;
  w.endPairsOf(c);
}

void PhysicsWorld::refreshCollider(Collider& c) {
  if (c.slot_ < 0) return;
  impl_->markPending(c.slot_);
}

void PhysicsWorld::colliderDying(Collider& c) {
  // Inside a delivery the exits go out at its end, while the collider is still
  // intact; otherwise now, since the collider is about to be freed.
  if (!impl_->delivering) impl_->flushDying(c);
}

void PhysicsWorld::forgetCollider(Collider& c) {
  if (c.slot_ >= 0) removeCollider(c);
  impl_->releaseParked(c);
  impl_->forget(c);
}

Rigidbody* PhysicsWorld::bodyOf(const Collider& c) {
  if (c.slot_ >= 0) {
    const ColliderEntry& e = impl_->colliders[static_cast<size_t>(c.slot_)];
    if (e.group >= 0) {
      int body = impl_->groups[static_cast<size_t>(e.group)].body;
      return body >= 0 ? impl_->bodies[static_cast<size_t>(body)].body : nullptr;
    }
  }
  return impl_->findBody(c);
}

void PhysicsWorld::addBody(Rigidbody& rb) {
  if (rb.slot_ >= 0) return;
  Impl& w = *impl_;
  const int slot = static_cast<int>(acquireSlot(w.bodies));
  rb.slot_ = slot;
  BodyEntry& b = w.bodies[static_cast<size_t>(slot)];
  b = BodyEntry{};
  b.body = &rb;
  b.listIndex = static_cast<int>(w.liveBodies.size());
  w.liveBodies.push_back(slot);

  int g = w.newGroup(GroupKind::BodySolid, false, slot);
  w.bodies[static_cast<size_t>(slot)].solid = g;
  Group& group = w.groups[static_cast<size_t>(g)];
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass_, nullptr, group.compound.get(),
                                                btVector3(0, 0, 0));
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserIndex(g);
  body->setUserIndex2(0);
  body->setLinearVelocity(toBt(rb.velocity_));
  body->setAngularVelocity(toBt(rb.angularVelocity_));
  group.object = std::move(body);
  w.updateBody(slot);
  // Colliders below that belonged to a farther body, or were static, join it.
  w.markSubtreePending(rb.gameObject());
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
  if (rb.slot_ < 0) return;
  Impl& w = *impl_;
  int slot = rb.slot_;
  BodyEntry& b = w.bodies[static_cast<size_t>(slot)];
  btRigidBody* body = w.settledBody(slot);
  if (!rb.kinematic_) {
    rb.velocity_ = toGlm(body->getLinearVelocity());
    rb.angularVelocity_ = toGlm(body->getAngularVelocity());
  }
  for (int g : {b.solid, b.trigger}) {
    if (g < 0) continue;
    // Its parts rejoin whatever is left above them, at the next step.
    std::vector<int>& members = w.groups[static_cast<size_t>(g)].members;
    for (int m : members) {
      if (m < 0) continue;  // a part that left
      ColliderEntry& e = w.colliders[static_cast<size_t>(m)];
      e.group = -1;
      e.child = -1;
      if (!e.pending) {
        e.pending = true;
        w.pending.push_back(m);
      }
    }
    members.clear();
    w.groups[static_cast<size_t>(g)].holes = 0;
    w.freeGroup(g);
  }
  swapRemove(w.liveBodies, b.listIndex,
             [&](int moved, int index) { w.bodies[static_cast<size_t>(moved)].listIndex = index; });
  b = BodyEntry{};
  w.bodies.free(static_cast<uint32_t>(slot));
  rb.slot_ = -1;
}

void PhysicsWorld::forgetBody(Rigidbody& rb) {
  removeBody(rb);
}

// --- Impl: engine objects ---------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  dispatcher->setNearCallback(&nearCallback);
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                    solver.get(), config.get());
  world->setGravity(toBt(o.gravity_));
  colliders.reserve(64);
  pending.reserve(64);
  found.reserve(256);
  active.reserve(256);
  nextActive.reserve(256);
  events.reserve(512);
  pendingExits.reserve(256);
  rayScratch.reserve(16);
}

PhysicsWorld::Impl::~Impl() {
  for (auto& g : groups) {
    if (g.used && g.inWorld) {
      if (g.kind == GroupKind::BodySolid) {
        world->removeRigidBody(static_cast<btRigidBody*>(g.object.get()));
      } else {
        world->removeCollisionObject(g.object.get());
      }
    }
    g.object.reset();
    g.compound.reset();
    g.parkedShape.reset();
  }
  colliders.clear();
  world.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
}

int PhysicsWorld::Impl::allocCollider(Collider& c) {
  const int slot = static_cast<int>(acquireSlot(colliders));
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  e = ColliderEntry{};
  e.collider = &c;
  return slot;
}

int PhysicsWorld::Impl::newGroup(GroupKind kind, bool trigger, int body) {
  const int g = static_cast<int>(acquireSlot(groups));
  Group& group = groups[static_cast<size_t>(g)];
  // A reused slot keeps its member list's room: a collider switched on in
  // play then allocates nothing for it.
  std::vector<int> members = std::move(group.members);
  members.clear();
  group = Group{};
  group.members = std::move(members);
  group.used = true;
  group.kind = kind;
  group.trigger = trigger;
  group.body = body;
  // A body's trigger group is searched with its own tree (ChildTree.hpp); the
  // engine's would be built seed by seed for nothing.
  group.compound = std::make_unique<Compound>(kind != GroupKind::BodyTrigger, 1);
  if (kind != GroupKind::BodySolid) {
    group.object = std::make_unique<btCollisionObject>();
    group.object->setCollisionShape(group.compound.get());
    group.object->setUserIndex(g);
    group.object->setUserIndex2(trigger ? 1 : 0);
    int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (kind == GroupKind::Static)
      flags |= btCollisionObject::CF_STATIC_OBJECT;
    else
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    group.object->setCollisionFlags(flags);
  }
  if (kind == GroupKind::Static) {
    group.listIndex = static_cast<int>(staticGroups.size());
    staticGroups.push_back(g);
  }
  return g;
}

void PhysicsWorld::Impl::freeGroup(int g) {
  Group& group = groups[static_cast<size_t>(g)];
  if (group.inWorld) {
    if (group.kind == GroupKind::BodySolid) {
      world->removeRigidBody(static_cast<btRigidBody*>(group.object.get()));
    } else {
      world->removeCollisionObject(group.object.get());
    }
    group.inWorld = false;
  }
  if (group.kind == GroupKind::Static && group.listIndex >= 0) {
    swapRemove(staticGroups, group.listIndex,
               [&](int moved, int index) { groups[static_cast<size_t>(moved)].listIndex = index; });
    group.listIndex = -1;
  }
  group.object.reset();
  group.compound.reset();
  group.parkedShape.reset();
  group.parkedBy = nullptr;
  group.members.clear();
  group.holes = 0;
  group.used = false;
  groups.free(static_cast<uint32_t>(g));
}

// Puts the group in the world with this filter. A group that touches nothing
// (mask 0) is left out, except a body's simulated part: a body with no solid
// colliders still falls and moves.
void PhysicsWorld::Impl::setFilter(Group& g, int filterGroup, int filterMask) {
  bool same = g.filterGroup == filterGroup && g.filterMask == filterMask;
  bool body = g.kind == GroupKind::BodySolid;
  if (g.inWorld && !same) {
    if (body) {
      world->removeRigidBody(static_cast<btRigidBody*>(g.object.get()));
    } else {
      world->removeCollisionObject(g.object.get());
    }
    g.inWorld = false;
  }
  if (!g.inWorld && (filterMask != 0 || body)) {
    if (body) {
      world->addRigidBody(static_cast<btRigidBody*>(g.object.get()), filterGroup, filterMask);
    } else {
      world->addCollisionObject(g.object.get(), filterGroup, filterMask);
    }
    g.inWorld = true;
  }
  g.filterGroup = filterGroup;
  g.filterMask = filterMask;
}

// Mass, flags, gravity and filter of a body's simulated part, from its
// component and its solid colliders.
void PhysicsWorld::Impl::updateBody(int slot) {
  // A body turned dynamic starts with the velocity its motion gave it.
  auto* body = settledBody(slot);
  BodyEntry& b = bodies[static_cast<size_t>(slot)];
  b.dirty = false;
  Rigidbody& rb = *b.body;
  Group& g = groups[static_cast<size_t>(b.solid)];
  int flags = body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.kinematic_) {
    // Zero mass marks a body static; it must stay kinematic, or the engine
    // would stop deriving its velocity from its motion.
    body->setMassProps(0, btVector3(0, 0, 0));
    body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setGravity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body->setCollisionFlags(flags);
    btVector3 inertia(0, 0, 0);
    if (g.members.empty()) {
      inertia.setValue(rb.mass_ / 6, rb.mass_ / 6, rb.mass_ / 6);
    } else {
      g.compound->recalculateLocalAabb();
      g.compound->calculateLocalInertia(rb.mass_, inertia);
    }
    body->setMassProps(rb.mass_, inertia);
    body->updateInertiaTensor();
    body->setFlags(rb.useGravity_ ? 0 : BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(rb.useGravity_ ? toBt(owner.gravity_) : btVector3(0, 0, 0));
    if (body->getActivationState() == DISABLE_DEACTIVATION) {
      body->forceActivationState(ACTIVE_TAG);
    }
    body->activate(true);
  }
  int bit = rb.kinematic_ ? kKinematicBit : kDynamicBit;
  int mask = rb.kinematic_ ? (kDynamicBit | kTriggerBit) : kAll;
  setFilter(g, bit, g.members.empty() ? 0 : mask);
  // addRigidBody gives every dynamic body the world's gravity.
  if (!rb.kinematic_ && !rb.useGravity_) body->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::markPending(int slot) {
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  if (e.group >= 0) detach(slot);
  if (!e.pending) {
    e.pending = true;
    pending.push_back(slot);
  }
}

void PhysicsWorld::Impl::markSubtreePending(GameObject& object) {
  if (object.kinds() & ComponentType::kCollider) {
    markPendingOn(object);
  }
  // A collider is in the world only while delivered, and nothing below an
  // inactive object is: a body that comes alive with its object (a cob, whose
  // seeds activate after it) finds its children not yet active and stops here.
  for (const auto& child : object.children()) {
    if (child->activeInHierarchy()) markSubtreePending(*child);
  }
}

void PhysicsWorld::Impl::markPendingOn(GameObject& object) {
  for (const auto& comp : object.components()) {
    if (!CallPoints::is(*comp, ComponentType::kCollider)) continue;
    auto* c = static_cast<Collider*>(comp.get());
    if (c->world_ == &owner && c->slot_ >= 0) markPending(c->slot_);
  }
}

void PhysicsWorld::Impl::flushPending() {
  const bool joined = !pending.empty();
  JoinMemo memo;
  for (size_t i = 0; i < pending.size(); ++i) {
    int slot = pending[i];
    ColliderEntry& e = colliders[static_cast<size_t>(slot)];
    if (!e.pending || !e.collider) continue;
    e.pending = false;
    memo.joining = static_cast<int>(pending.size() - i);
    attach(slot, memo);
  }
  pending.clear();
  // Children inserted one by one leave a compound's tree lopsided, and every
  // contact query walks it: rebuild it once after a batch (a cob's seeds).
  if (joined) {
    for (Group& g : groups) {
      if (!g.used || g.added == 0) continue;
      if (g.triggersStale) rebuildTriggers(g);
      btDbvt* tree = g.compound->getDynamicAabbTree();
      if (tree && g.added >= kRebuildAfter) tree->optimizeTopDown(kBottomUpLeaves);
      g.added = 0;
    }
  }
  for (int slot : liveBodies) {
    BodyEntry& b = bodies[static_cast<size_t>(slot)];
    if (b.dirty) updateBody(slot);
    if (b.trigger >= 0) groups[static_cast<size_t>(b.trigger)].triggers.refitStale();
  }
}

void PhysicsWorld::Impl::rebuildTriggers(Group& g) {
  if (g.holes > 0) {
    // The parts that left go from the compound and the member list; the
    // others keep their order.
    g.compound->keepChildren([&](int i) { return g.members[static_cast<size_t>(i)] >= 0; });
    std::erase(g.members, -1);
    for (size_t i = 0; i < g.members.size(); ++i) {
      colliders[static_cast<size_t>(g.members[i])].child = static_cast<int>(i);
    }
    g.holes = 0;
  }
  leafScratch.clear();
  leafScratch.reserve(g.members.size());
  for (size_t i = 0; i < g.members.size(); ++i) {
    ChildTree::Leaf leaf;
    const ColliderEntry& e = colliders[static_cast<size_t>(g.members[i])];
    const btConvexShape& shape = *e.shape;
    const btTransform& placed = g.compound->getChildTransform(static_cast<int>(i));
    shape.getAabb(placed, leaf.lo, leaf.hi);
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
      leaf.centre = placed.getOrigin();
      leaf.radius = static_cast<const btSphereShape&>(shape).getRadius();
    }
    leaf.slot = g.members[i];
    leaf.order = e.collider->order_;
    leafScratch.push_back(leaf);
  }
  g.triggers.build(leafScratch,
                   [&](int slot, int leaf) { colliders[static_cast<size_t>(slot)].leaf = leaf; });
  g.triggersStale = false;
}

Rigidbody* PhysicsWorld::Impl::findBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    if (!(o->kinds() & ComponentType::kRigidbody)) continue;
    for (const auto& comp : o->components()) {
      if (!CallPoints::is(*comp, ComponentType::kRigidbody)) continue;
      auto* rb = static_cast<Rigidbody*>(comp.get());
      if (rb->world_ == &owner && rb->slot_ >= 0) return rb;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::attach(int slot, JoinMemo& memo) {
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  Collider& c = *e.collider;
  Placement p = placementOf(c);
  // A body on the collider's own object comes first; without one, the answer
  // is the parent's, which the collider's siblings share.
  const GameObject& own = c.gameObject();
  Rigidbody* rb;
  if (own.kinds() & ComponentType::kRigidbody) {
    rb = findBody(c);
  } else if (own.parent() && own.parent() == memo.above) {
    rb = memo.body;
  } else {
    rb = findBody(c);
    memo.above = own.parent();
    memo.body = rb;
  }
  // A parked group that is taken back still holds the shape as its child.
  const bool reused = !rb && c.parked_ >= 0 && parkedFits(c, p.scale);
  if (!reused) {
    releaseParked(c);
    const Collider::Shape desc = c.shape();
    btSphereShape* shared = rb && c.isTrigger() && desc.kind == Collider::Shape::Kind::Sphere
                                ? sharedShapes.sphere(sphereRadius(desc, glm::abs(p.scale)))
                                : nullptr;
    e.shape = shared ? ShapePtr(shared) : makeShape(desc, p.scale);
  }
  btTransform local = btTransform::getIdentity();
  int g;
  if (rb) {
    BodyEntry& b = bodies[static_cast<size_t>(rb->slot_)];
    if (memo.placed != rb) {
      const Transform& bt = rb->transform();
      memo.placed = rb;
      memo.inverse = glm::inverse(bt.rotation());
      memo.position = bt.position();
    }
    const Quaternion& inv = memo.inverse;
    local = toBtTransform(inv * (p.position - memo.position), inv * p.rotation);
    if (c.isTrigger()) {
      if (b.trigger < 0) {
        int tg = newGroup(GroupKind::BodyTrigger, true, rb->slot_);
        bodies[static_cast<size_t>(rb->slot_)].trigger = tg;
      }
      g = bodies[static_cast<size_t>(rb->slot_)].trigger;
    } else {
      g = b.solid;
      b.dirty = true;
    }
  } else {
    if (reused) {
      g = unpark(c);
      e.shape = std::move(groups[static_cast<size_t>(g)].parkedShape);
    } else {
      g = newGroup(GroupKind::Static, c.isTrigger(), -1);
    }
    Group& group = groups[static_cast<size_t>(g)];
    group.position = p.position;
    group.rotation = p.rotation;
    group.scale = p.scale;
    group.placedAt = 0;
    group.object->setWorldTransform(toBtTransform(p.position, p.rotation));
  }
  Group& group = groups[static_cast<size_t>(g)];
  e.group = g;
  e.child = static_cast<int>(group.members.size());
  group.members.push_back(slot);
  if (reused) {
    pairAgain(group);
    return;
  }
  // A body's triggers come by the thousand (a cob's seeds); its solids and a
  // static collider come alone.
  if (group.kind == GroupKind::BodyTrigger) group.compound->makeRoom(memo.joining);
  group.compound->addChildShape(local, e.shape.get());
  ++group.added;
  if (group.kind == GroupKind::BodyTrigger) group.triggersStale = true;
  // Children joining one by one deepen the engine's tree with each one, and
  // each insertion walks it: rebuilding whenever the batch doubles keeps the
  // walks short, for about twice the work of the one rebuild at its end.
  btDbvt* tree = group.compound->getDynamicAabbTree();
  if (tree && group.added >= kRebuildAfter && (group.added & (group.added - 1)) == 0) {
    tree->optimizeTopDown(kBottomUpLeaves);
  }
  // A body's trigger group is placed with its body by the sync that follows.
  if (group.kind == GroupKind::BodyTrigger) {
    setFilter(group, kTriggerBit, kAll);
  } else if (group.kind == GroupKind::Static) {
    if (group.trigger) {
      setFilter(group, kTriggerBit, kAll);
    } else {
      setFilter(group, kStaticBit, kDynamicBit | kTriggerBit);
    }
  }
}

namespace {

bool sameShape(const Collider::Shape& a, const Collider::Shape& b) {
  return a.kind == b.kind && a.size == b.size && a.radius == b.radius && a.height == b.height &&
         a.axis == b.axis;
}

// Visits the leaves of a broadphase tree whose volumes overlap `volume`.
template <class F>
void visitLeaves(const btDbvtNode* node, const btDbvtVolume& volume, F&& f) {
  if (!node || !Intersect(node->volume, volume)) return;
  if (node->isleaf()) {
    f(*node);
    return;
  }
  visitLeaves(node->childs[0], volume, f);
  visitLeaves(node->childs[1], volume, f);
}

}  // namespace

// The collider leaves its static group without taking it apart (see
// "Switching a static collider off and on" in PhysicsWorldImpl.hpp).
void PhysicsWorld::Impl::park(int slot) {
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  const int g = e.group;
  Group& group = groups[static_cast<size_t>(g)];
  if (btBroadphaseProxy* proxy = group.object->getBroadphaseHandle()) {
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    world->getPairCache()->removeOverlappingPairsContainingProxy(proxy, dispatcher.get());
  }
  swapRemove(staticGroups, group.listIndex,
             [&](int moved, int index) { groups[static_cast<size_t>(moved)].listIndex = index; });
  group.listIndex = -1;
  group.members.clear();
  group.parkedBy = e.collider;
  group.parkedDesc = e.collider->shape();
  group.parkedShape = std::move(e.shape);
  e.collider->parked_ = g;
  e.group = -1;
  e.child = -1;
}

bool PhysicsWorld::Impl::parkedFits(const Collider& c, const Vector3& scale) const {
  const Group& group = groups[static_cast<size_t>(*c.parked_)];
  return group.trigger == c.isTrigger() && group.scale == scale &&
         sameShape(group.parkedDesc, c.shape());
}

// Takes a parked group back into the static list and restores its filter.
// Its proxy never left the broadphase tree, so the pairs it would have made
// on joining (pairAgain) are those of the leaves its volume overlaps; the
// engine adds only the ones the filters allow.
int PhysicsWorld::Impl::unpark(Collider& c) {
  const int g = c.parked_;
  c.parked_ = -1;
  Group& group = groups[static_cast<size_t>(g)];
  group.parkedBy = nullptr;
  group.listIndex = static_cast<int>(staticGroups.size());
  staticGroups.push_back(g);
  if (btBroadphaseProxy* proxy = group.object->getBroadphaseHandle()) {
    proxy->m_collisionFilterGroup = group.filterGroup;
    proxy->m_collisionFilterMask = group.filterMask;
  }
  return g;
}

// Once the group is placed again.
void PhysicsWorld::Impl::pairAgain(Group& group) {
  if (auto* proxy = static_cast<btDbvtProxy*>(group.object->getBroadphaseHandle())) {
    world->updateSingleAabb(group.object.get());
    btOverlappingPairCache* cache = world->getPairCache();
    for (const btDbvt& set : broadphase->m_sets) {
      visitLeaves(set.m_root, proxy->leaf->volume, [&](const btDbvtNode& leaf) {
        if (&leaf != proxy->leaf) {
          cache->addOverlappingPair(proxy, static_cast<btBroadphaseProxy*>(leaf.data));
        }
      });
    }
  }
}

void PhysicsWorld::Impl::releaseParked(Collider& c) {
  const int g = c.parked_;
  if (g < 0) return;
  c.parked_ = -1;
  freeGroup(g);
}

void PhysicsWorld::Impl::detach(int slot) {
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  int g = e.group;
  Group& group = groups[static_cast<size_t>(g)];
  int child = e.child;
  int last = static_cast<int>(group.members.size()) - 1;
  if (e.leaf >= 0) {
    group.triggers.remove(e.leaf);
    e.leaf = -1;
  }
  if (group.kind == GroupKind::BodyTrigger && e.shape->getUserIndex() == kSharedShape) {
    // Its shape outlives it, so its child may stay until the next rebuild;
    // the trigger tree no longer lists it, and ray hits on it are dropped.
    group.members[static_cast<size_t>(child)] = -1;
    ++group.holes;
  } else {
    // Bullet moves the last child into the freed index; follow it.
    if (group.compound->getDynamicAabbTree()) {
      group.compound->removeChildShapeByIndex(child);
    } else {
      group.compound->removeChildWithoutTree(child);
    }
    if (child != last) {
      const int moved = group.members[static_cast<size_t>(last)];
      group.members[static_cast<size_t>(child)] = moved;
      if (moved >= 0) colliders[static_cast<size_t>(moved)].child = child;
    }
    group.members.pop_back();
  }
  e.group = -1;
  e.child = -1;
  switch (group.kind) {
    case GroupKind::Static:
      freeGroup(g);
      break;
    case GroupKind::BodySolid:
      bodies[static_cast<size_t>(group.body)].dirty = true;
      break;
    case GroupKind::BodyTrigger:
      if (!group.hasMembers()) setFilter(group, kTriggerBit, 0);
      break;
  }
}

// --- Impl: the engine's step ------------------------------------------------

// Without a dynamic body the engine's step moves nothing: gravity, damping,
// prediction, islands, the solver and integration pass over kinematic bodies
// and static objects alike, and no pair reaches the narrowphase (the filters
// pair kinematic and static solids only with dynamic ones, and triggers skip
// it). What it still does for us is done here, in its order and with its own
// calls: each kinematic body keeps its placement for the next step (and its
// velocity from its motion, derived when asked), the boxes and the pairs
// follow the placements, and forces are cleared. A kinematic body is never in
// the solver (its island is none), so nothing writes its transform back.
// The step after the last dynamic body left still goes through the engine,
// which then lets go of the predictive contacts it kept for that body.
void PhysicsWorld::Impl::simulate(float dt) {
  bool engineNeeded = false;
  for (int slot : liveBodies) {
    const BodyEntry& b = bodies[static_cast<size_t>(slot)];
    const btCollisionObject& body = *groups[static_cast<size_t>(b.solid)].object;
    // Kinematic bodies are never put to sleep; one that could be is the
    // engine's to handle.
    if (!b.body->kinematic_ || body.getActivationState() != DISABLE_DEACTIVATION) {
      engineNeeded = true;
      break;
    }
  }
  const bool needed = engineNeeded || dynamicLastStep;
  dynamicLastStep = engineNeeded;
  if (needed || world->getNumConstraints() > 0) {
    // Only ever the first step after steps without the engine settles any.
    for (int slot : liveBodies) settledBody(slot);
    world->stepSimulation(dt, 0);
    return;
  }
  // The engine takes a step this short for none and only clears forces.
  const bool steps = !btFuzzyZero(dt);
  if (steps) {
    // Each kinematic body would derive its velocity from where it was to
    // where it is and keep where it is for the next step. Only the keeping
    // matters to the next step (its own derivation starts from it), and the
    // velocity is read rarely, so it is derived on demand (settledBody) by
    // the engine's own code from the same two placements.
    for (int slot : liveBodies) {
      BodyEntry& b = bodies[static_cast<size_t>(slot)];
      auto* body = static_cast<btRigidBody*>(groups[static_cast<size_t>(b.solid)].object.get());
      b.motionPending = true;
      b.motionTime = dt;
      b.motionFrom = body->getInterpolationWorldTransform();
      b.motionTo = body->getWorldTransform();
      body->setInterpolationWorldTransform(b.motionTo);
      body->setHitFraction(1.f);
    }
    world->updateAabbs();
    world->computeOverlappingPairs();
  }
  for (int slot : liveBodies) {
    const BodyEntry& b = bodies[static_cast<size_t>(slot)];
    static_cast<btRigidBody*>(groups[static_cast<size_t>(b.solid)].object.get())->clearForces();
  }
}

btRigidBody* PhysicsWorld::Impl::settledBody(int slot) {
  BodyEntry& b = bodies[static_cast<size_t>(slot)];
  auto* body = static_cast<btRigidBody*>(groups[static_cast<size_t>(b.solid)].object.get());
  if (b.motionPending) {
    b.motionPending = false;
    // The step's own call, with the placements the step saw; the body's
    // placement since (a ray cast's sync) is put back after it.
    const btTransform now = body->getWorldTransform();
    body->setInterpolationWorldTransform(b.motionFrom);
    body->setWorldTransform(b.motionTo);
    body->saveKinematicState(b.motionTime);
    body->setWorldTransform(now);
  }
  return body;
}

// --- Impl: placement --------------------------------------------------------

void PhysicsWorld::Impl::syncStatic(Group& g) {
  int slot = g.members.front();
  ColliderEntry& e = colliders[static_cast<size_t>(slot)];
  // A collider whose transform and parents were not written since its last
  // placement would get the same bits again (a standing tooth, every step).
  const Collider& c = *e.collider;
  const Vector3& centre = c.center();
  if (g.placedAt != 0 && std::memcmp(&centre, &g.placedCentre, sizeof centre) == 0 &&
      c.transform().unchangedSince(g.placedAt)) {
    return;
  }
  g.placedAt = Transform::changeCount();
  g.placedCentre = centre;
  Placement p = placementOf(c);
  if (p.scale != g.scale) {
    g.compound->removeChildShapeByIndex(0);
    e.shape = makeShape(e.collider->shape(), p.scale);
    g.compound->addChildShape(btTransform::getIdentity(), e.shape.get());
    g.scale = p.scale;
  }
  if (p.position != g.position || p.rotation != g.rotation) {
    g.object->setWorldTransform(toBtTransform(p.position, p.rotation));
    g.position = p.position;
    g.rotation = p.rotation;
  }
}

// Kinematic bodies and static colliders follow their transforms; a dynamic
// body follows only when its transform was moved by hand.
// (A kinematic body's velocity derives from where the step before left it.)
void PhysicsWorld::Impl::sync() {
  for (int slot : liveBodies) {
    BodyEntry& b = bodies[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.body;
    auto* body = static_cast<btRigidBody*>(groups[static_cast<size_t>(b.solid)].object.get());
    const Transform& t = rb.transform();
    Vector3 p = t.position();
    Quaternion q = t.rotation();
    if (rb.kinematic_) {
      btTransform x = toBtTransform(p, q);
      body->setWorldTransform(x);
      if (!b.placed) body->setInterpolationWorldTransform(x);
      b.placed = true;
    } else if (!b.placed || p != b.position || q != b.rotation) {
      btTransform x = toBtTransform(p, q);
      body->setWorldTransform(x);
      body->setInterpolationWorldTransform(x);
      body->activate(true);
      b.placed = true;
    }
    b.position = p;
    b.rotation = q;
    if (b.trigger >= 0) {
      groups[static_cast<size_t>(b.trigger)].object->setWorldTransform(body->getWorldTransform());
    }
  }
  for (int g : staticGroups) syncStatic(groups[static_cast<size_t>(g)]);
}

void PhysicsWorld::Impl::writeBack() {
  bool moved = false;
  for (int slot : liveBodies) {
    BodyEntry& b = bodies[static_cast<size_t>(slot)];
    Rigidbody& rb = *b.body;
    if (rb.kinematic_) continue;
    auto* body = static_cast<btRigidBody*>(groups[static_cast<size_t>(b.solid)].object.get());
    if (!body->isActive()) continue;
    const btTransform& x = body->getWorldTransform();
    Transform& t = rb.transform();
    t.setPositionAndRotation(toGlm(x.getOrigin()), glm::normalize(toGlm(x.getRotation())));
    // Read back what the transform holds, so that only a hand move differs.
    b.position = t.position();
    b.rotation = t.rotation();
    if (b.trigger >= 0) groups[static_cast<size_t>(b.trigger)].object->setWorldTransform(x);
    moved = true;
  }
  // The step paired groups where they stood before it; pair them again where
  // the simulation left them.
  if (moved) {
    world->updateAabbs();
    world->computeOverlappingPairs();
  }
}

}  // namespace Platform
