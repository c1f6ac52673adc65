// The engine side of PhysicsWorld, shared by the physics sources only: game
// code never includes this header.
//
// How the scene maps onto the engine
//   Every collider has one engine shape (a body's trigger spheres of one
//   radius share theirs, see SharedShapes), a child of exactly one compound
//   ("group"). A Rigidbody owns up to two groups: its solid colliders (the
//   simulated rigid body) and its triggers (a collision object that follows
//   the body and is never simulated). A static collider is a group of its own.
//   The broadphase pairs groups; trigger contacts are then found child by
//   child with the larger group's own AABB tree, so a cob carrying thousands
//   of seed triggers costs a few tree queries per step, one per nearby tooth,
//   whatever the number of seeds far from the teeth. Triggers never go through
//   the engine's narrowphase; solids do, for the simulation.
//
// Switching a static collider off and on
//   Game code does it all through play (the teeth engage and lift with every
//   press and every hit), and a group built anew costs its compound, its
//   object, its broadphase proxy and its shape. So a static collider switched
//   off parks its group instead: the group stays in the engine's world with a
//   filter that pairs with nothing (its pairs removed at once), leaves the
//   static list and keeps no members, and the collider notes it. Switched on
//   again with the same shape, scale and trigger flag and still without a body
//   above it, the collider takes the group back and nothing is allocated; in
//   any other case the parked group is freed and a new one built. A collider
//   that is destroyed frees what it parked.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/SlotTable.hpp"
#include "platform/physics/ChildTree.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"

namespace Platform {

namespace PhysicsDetail {

inline btVector3 toBt(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion toBt(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 toGlm(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion toGlm(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBtTransform(const Vector3& p, const Quaternion& q) {
  return btTransform(toBt(q), toBt(p));
}

enum class GroupKind : uint8_t { BodySolid, BodyTrigger, Static };

// The engine's compound, able to make room for the children of a batch ahead
// of them: a cob's thousands of seeds join one body in one batch, and growing
// the list by doubling copies every child a few times over.
class Compound : public btCompoundShape {
 public:
  using btCompoundShape::btCompoundShape;
  // What removeChildShapeByIndex leaves, for a compound without the engine's
  // tree: the last child takes the index. The leaving child is overwritten,
  // never read, so an eaten seed's child (cold at 6,000 seeds) is not loaded.
  void removeChildWithoutTree(int index) {
    ++m_updateRevision;
    const int last = m_children.size() - 1;
    if (index != last) m_children[index] = m_children[last];
    m_children.pop_back();
  }
  // Keeps the children keep(index) accepts, in their order, and the compound's
  // own box as it was (the engine never shrinks it when children leave).
  template <class Keep>
  void keepChildren(Keep keep) {
    int out = 0;
    for (int i = 0; i < m_children.size(); ++i) {
      if (!keep(i)) continue;
      if (out != i) m_children[out] = m_children[i];
      ++out;
    }
    while (m_children.size() > out) m_children.pop_back();
    ++m_updateRevision;
  }
  // Room for `more` children beyond those there, at least double when full.
  void makeRoom(int more) {
    const int size = m_children.size();
    if (size < m_children.capacity()) return;
    m_children.reserve(std::max(2 * size, size + more));
  }
};

// Engine shapes that colliders may share (see SharedShapes) are marked with
// this user index, and deleting a collider's shape leaves them alone.
constexpr int kSharedShape = 0x5eed;
struct ShapeDelete {
  void operator()(btConvexShape* s) const {
    if (s && s->getUserIndex() != kSharedShape) delete s;
  }
};
using ShapePtr = std::unique_ptr<btConvexShape, ShapeDelete>;

// Spheres shared by a body's triggers of one radius: a cob's seeds are
// thousands of spheres of one size, and a shape each was an allocation at
// load, a free at release and a cold read for every eaten seed. A shape holds
// only its radius and margin, so every query on a shared one gives the bits
// its own would. Kept for the world's life; a handful of radii at most are
// shared, the rest get shapes of their own.
class SharedShapes {
 public:
  // A shared sphere of radius r, or null when too many radii are kept.
  btSphereShape* sphere(btScalar r) {
    for (const auto& s : spheres_) {
      if (std::memcmp(&r, &s->getImplicitShapeDimensions().m_floats[0], sizeof r) == 0) {
        return s.get();
      }
    }
    if (spheres_.size() >= kMaxRadii) return nullptr;
    spheres_.push_back(std::make_unique<btSphereShape>(r));
    spheres_.back()->setUserIndex(kSharedShape);
    return spheres_.back().get();
  }

 private:
  static constexpr size_t kMaxRadii = 16;
  std::vector<std::unique_ptr<btSphereShape>> spheres_;
};

struct ColliderEntry {
  Collider* collider = nullptr;  // null: free slot
  ShapePtr shape;
  int group = -1;
  int child = -1;        // index in the group's compound
  bool pending = false;  // waits to (re)join a group
  int leaf = -1;         // in its body's trigger tree, while it is there
};

struct Group {
  bool used = false;
  GroupKind kind = GroupKind::Static;
  bool trigger = false;
  int body = -1;  // owning body slot, or -1 for a static collider
  std::unique_ptr<Compound> compound;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for BodySolid
  // Child index -> collider slot. In a body's trigger group a part with a
  // shared shape that leaves leaves a hole (-1) here and its child in the
  // compound, both dropped at the next rebuild of the trigger tree: an eaten
  // seed then moves no other seed's child and entry (see detach).
  std::vector<int> members;
  int holes = 0;
  bool hasMembers() const { return members.size() > static_cast<size_t>(holes); }
  bool inWorld = false;
  int filterGroup = 0;
  int filterMask = 0;
  int listIndex = -1;  // in Impl::staticGroups
  int added = 0;       // children added since its tree was last rebuilt
  // A parked static group (see above): its collider, the collider's shape
  // (still the compound's only child) and what the shape was built from.
  Collider* parkedBy = nullptr;
  ShapePtr parkedShape;
  Collider::Shape parkedDesc;
  // A body's triggers: the contact search's tree (the compound keeps none),
  // rebuilt when children joined since the last build.
  ChildTree triggers;
  bool triggersStale = false;
  // Static groups: the placement last given to the engine.
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  Vector3 scale{1, 1, 1};
  // Transform::changeCount() when that placement was derived (0: not since
  // the group was set up), and the collider centre it was derived for.
  uint64_t placedAt = 0;
  Vector3 placedCentre{0, 0, 0};
};

struct BodyEntry {
  Rigidbody* body = nullptr;  // null: free slot
  int solid = -1;
  int trigger = -1;
  int listIndex = -1;  // in Impl::liveBodies
  bool placed = false;
  bool dirty = true;  // mass, flags or solid parts changed
  // The transform's placement as last written or read, to tell a hand move.
  Vector3 position{0, 0, 0};
  Quaternion rotation{1, 0, 0, 0};
  // A kinematic body stepped without the engine derives its velocity only
  // when something asks for it (see Impl::simulate): from where to where it
  // moved in that step, and over what time.
  bool motionPending = false;
  float motionTime = 0;
  btTransform motionFrom = btTransform::getIdentity();
  btTransform motionTo = btTransform::getIdentity();
};

struct PairRecord {
  uint64_t key = 0;       // (earlier registration << 32) | later
  Collider* a = nullptr;  // registered earlier
  Collider* b = nullptr;
  bool entered = false;  // its enter was delivered
};

enum class ContactKind : uint8_t { Enter, Stay, Exit };

struct ContactEvent {
  ContactKind kind;
  PairRecord pair;
};

}  // namespace PhysicsDetail

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner);
  ~Impl();

  // Registration.
  int allocCollider(Collider& c);
  // What a batch of joining colliders shares, read once for the batch rather
  // than once for each (a cob's seeds share their ring's parent and the cob's
  // body). Nothing moves while a batch joins, so the answers hold for it.
  struct JoinMemo {
    const GameObject* above = nullptr;  // the parent whose body search `body` answers
    Rigidbody* body = nullptr;
    int joining = 1;              // colliders of the batch still to join, this one included
    Rigidbody* placed = nullptr;  // the body `position` and `inverse` belong to
    Vector3 position{0, 0, 0};
    Quaternion inverse{1, 0, 0, 0};
  };
  void attach(int slot, JoinMemo& memo);
  void detach(int slot);
  void markPending(int slot);
  void flushPending();
  Rigidbody* findBody(const Collider& c) const;
  int newGroup(PhysicsDetail::GroupKind kind, bool trigger, int body);
  void freeGroup(int group);
  void setFilter(PhysicsDetail::Group& g, int filterGroup, int filterMask);
  void updateBody(int slot);
  void markSubtreePending(GameObject& object);
  void markPendingOn(GameObject& object);
  void rebuildTriggers(PhysicsDetail::Group& g);
  void park(int slot);
  bool parkedFits(const Collider& c, const Vector3& scale) const;
  int unpark(Collider& c);
  void pairAgain(PhysicsDetail::Group& group);
  void releaseParked(Collider& c);

  // The engine's step, or the part of it that matters when no body is dynamic.
  void simulate(float dt);
  // The engine body of a body slot, its velocity derived if it was left
  // pending: for anything that reads or changes the velocity.
  btRigidBody* settledBody(int slot);
  bool dynamicLastStep = false;

  // Placement.
  void sync();
  void syncStatic(PhysicsDetail::Group& g);
  void writeBack();

  // Contacts.
  void findContacts();
  void collideGroups(int g0, int g1);
  void diffContacts();
  void deliverAll();
  void deliverPendingExits();
  void endPairsOf(const Collider& c);
  void flushDying(const Collider& c);
  void forget(const Collider& c);
  PhysicsDetail::PairRecord* findActive(uint64_t key);
  static void deliver(PhysicsDetail::ContactKind kind, Collider& a, Collider& b);
  static PhysicsDetail::PairRecord makePair(Collider* x, Collider* y);
  static PhysicsDetail::PairRecord makePair(Collider* x, uint32_t xOrder, Collider* y,
                                            uint32_t yOrder);

  PhysicsWorld& owner;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  // Before the tables: the shapes outlive every compound child and entry.
  PhysicsDetail::SharedShapes sharedShapes;

  // Entries point back at their component (null: a free slot); the
  // components and the engine's user index hold the slot numbers.
  SlotTable<PhysicsDetail::ColliderEntry> colliders;
  SlotTable<PhysicsDetail::Group> groups;
  SlotTable<PhysicsDetail::BodyEntry> bodies;
  std::vector<int> pending;                                 // collider slots waiting to join
  std::vector<PhysicsDetail::ChildTree::Leaf> leafScratch;  // kept for the next build
  std::vector<int> staticGroups;                            // groups of static colliders
  std::vector<int> liveBodies;                              // body slots
  uint32_t nextOrder = 1;

  std::vector<PhysicsDetail::PairRecord> found;   // this step's overlaps, sorted
  std::vector<PhysicsDetail::PairRecord> active;  // contacts that hold, sorted
  std::vector<PhysicsDetail::PairRecord> nextActive;
  std::vector<PhysicsDetail::ContactEvent> events;
  std::vector<PhysicsDetail::PairRecord> pendingExits;
  bool delivering = false;
  bool stepping = false;

  std::vector<RaycastHit> rayScratch;
};

}  // namespace Platform
