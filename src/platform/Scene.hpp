// The live scene: it owns every scene object and template tree, runs the frame
// loop (Scene::tick) with the call-point order written in Component.hpp, keeps
// frame time, the routine scheduler and the runtime services, and carries out
// deferred destruction.
//
// One Scene is current at a time (the latest constructed that still lives);
// class-wide lookups such as singletons use Scene::current().
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.hpp"
#include "platform/GameObject.hpp"
#include "platform/RoutineScheduler.hpp"
#include "platform/SceneSystem.hpp"
#include "platform/Time.hpp"

namespace Platform {

// A runtime service owned by a scene, made on first use by Scene::service<T>().
class SceneService {
 public:
  virtual ~SceneService() = default;
};

class Scene {
 public:
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene* current() { return current_; }

  // A new, active object at the top of the scene, or under `parent` (which may
  // belong to a template, making the object part of that template).
  GameObject* createObject(std::string name, Transform* parent = nullptr);
  // The root of a new template tree, held outside the live scene.
  GameObject* createTemplate(std::string name);

  // Copies `original` and its whole tree (see Component.hpp). The copy keeps
  // the original's local placement, under `parent` or at the top of the scene.
  // Its call points run before this returns.
  GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* instantiate(const GameObject& original, const Vector3& position,
                          const Quaternion& rotation, Transform* parent = nullptr);
  // Copies the component's object and returns the copy's matching component.
  template <class T>
  T* instantiate(const T& component, Transform* parent = nullptr);

  // Deferred to the end of the frame; see Component.hpp.
  void destroy(GameObject* object);
  void destroy(Component* component);

  // First component of class T on an object active in the live scene, searched
  // depth first in creation order; components being destroyed are skipped.
  template <class T>
  T* findObjectOfType() const;
  template <class T>
  std::vector<T*> findObjectsOfType() const;
  // First active object with this name.
  GameObject* find(std::string_view name) const;

  const ObjectList& roots() const { return roots_; }

  // Runs one frame of `frameTime` unscaled seconds.
  void tick(float frameTime);

  const Time& time() const { return time_; }
  void setTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  void setFixedDeltaTime(float step) {
    time_.fixedDeltaTime = step > 0 ? step : time_.fixedDeltaTime;
  }
  void setMaximumDeltaTime(float max) {
    time_.maximumDeltaTime = max > 0 ? max : time_.maximumDeltaTime;
  }

  RoutineScheduler& routines() { return routines_; }

  void addSystem(SceneSystem& system, int order);
  void removeSystem(SceneSystem& system);

  // The scene's service of type T, made with T(Scene&) on first use. Services
  // outlive every object of the scene.
  template <class T>
  T& service();
  template <class T>
  T* findService() const;

  // Makes room for this many ticking components (of either tick), so that
  // enabling them later allocates nothing.
  void reserveComponents(size_t n);

 private:
  friend class Lifecycle;
  friend class GameObject;
  friend class Component;

  struct SystemEntry {
    SceneSystem* system;
    int order;
  };

  GameObject* adopt(std::unique_ptr<GameObject> object, GameObject* parent);
  std::unique_ptr<GameObject> copyTree(const GameObject& original, GameObject* parent,
                                       bool inScene);
  // A copy of the tree, Refs remapped, flagged for the live scene or a template.
  std::unique_ptr<GameObject> copyInto(const GameObject& original, GameObject* parent);
  void runPhysicsTick();
  void runStartHooks();
  void runUpdates();
  void processDestructions();
  void destroyNow(GameObject& object);
  void destroyNow(Component& component);
  void compactTicks();
  std::unique_ptr<GameObject> detach(GameObject& object);

  // Runs `phase` on every system in order. A system made or removed by a
  // phase hook (a service used for the first time in a pointer handler) moves
  // the walk with it, so no system runs twice or is skipped in one phase.
  template <class F>
  void forEachSystem(F phase);

  // Delivered components that use one per-frame call point, in enable order.
  // A disabled one leaves a hole (null) until the frame's end, so a walk in
  // progress keeps its positions.
  struct CallList {
    explicit CallList(int Component::*slot) : index(slot) {}
    std::vector<Component*> items;
    size_t holes = 0;
    int Component::*index;
    void add(Component& c);
    void remove(Component& c);
    void compact();
  };

  void addTick(Component& c);
  void removeTick(Component& c);
  void queueStart(Component& c);
  void unqueueStart(Component& c);

  static Scene* current_;
  static uint64_t lastSerial_;
  Scene* previous_;
  // Names this scene's services for the lookups' memo; unlike the scene's
  // address, never used again, and changed when the services go.
  uint64_t serial_;

  Time time_;
  double accumulator_ = 0;
  RoutineScheduler routines_{time_};
  ObjectList roots_;
  ObjectList templates_;
  CallList updates_{&Component::updateIndex_};
  CallList fixedUpdates_{&Component::fixedIndex_};
  std::vector<Component*> startQueue_;
  struct PendingDestroy {  // a GameObject or a Component, with its identity
    Object* object;
    uint32_t slot;
    uint32_t generation;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> destroying_;
  std::vector<SystemEntry> systems_;
  std::ptrdiff_t systemWalk_ = -1;  // index of the system whose phase runs; -1 outside
  std::vector<std::type_index> serviceOrder_;
  std::unordered_map<std::type_index, std::unique_ptr<SceneService>> services_;
  bool shuttingDown_ = false;
};

// Shorthands for the current scene.
inline void destroy(GameObject* object) {
  if (object) object->scene().destroy(object);
}
inline void destroy(Component* component) {
  if (component) component->scene().destroy(component);
}

template <class T>
T* Scene::instantiate(const T& component, Transform* parent) {
  const GameObject& original = component.gameObject();
  GameObject* copy = instantiate(original, parent);
  // The matching component: same position among the same object's components.
  const auto& from = original.components();
  const auto& to = copy->components();
  for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
    if (from[i].get() == &component) return dynamic_cast<T*>(to[i].get());
  }
  return nullptr;
}

namespace detail {
template <class T>
void findInTree(const GameObject& o, std::vector<T*>& out, bool firstOnly) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    if (c->destroyPending()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : o.children()) {
    findInTree(*child, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}
}  // namespace detail

template <class T>
T* Scene::findObjectOfType() const {
  std::vector<T*> out;
  for (const auto& r : roots_) {
    detail::findInTree(*r, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::findObjectsOfType() const {
  std::vector<T*> out;
  for (const auto& r : roots_) detail::findInTree(*r, out, false);
  return out;
}

namespace detail {
// A lookup by type hashes the type's name, and components ask for their
// service as they come and go (thousands at a cob change): the last answer is
// kept per class, for the scene whose serial it names. A service lives as
// long as its scene, so the answer holds until the serial changes.
template <class T>
struct ServiceMemo {
  uint64_t scene = 0;
  T* service = nullptr;
};
template <class T>
ServiceMemo<T>& serviceMemo() {
  thread_local ServiceMemo<T> memo;
  return memo;
}
}  // namespace detail

template <class T>
T& Scene::service() {
  detail::ServiceMemo<T>& memo = detail::serviceMemo<T>();
  if (memo.scene == serial_) return *memo.service;
  auto key = std::type_index(typeid(T));
  auto it = services_.find(key);
  T* found;
  if (it != services_.end()) {
    found = static_cast<T*>(it->second.get());
  } else {
    auto made = std::make_unique<T>(*this);
    found = made.get();
    services_.emplace(key, std::move(made));
    serviceOrder_.push_back(key);
  }
  memo = {serial_, found};
  return *found;
}

template <class T>
T* Scene::findService() const {
  detail::ServiceMemo<T>& memo = detail::serviceMemo<T>();
  if (memo.scene == serial_) return memo.service;
  auto it = services_.find(std::type_index(typeid(T)));
  if (it == services_.end()) return nullptr;
  T* found = static_cast<T*>(it->second.get());
  memo = {serial_, found};
  return found;
}

}  // namespace Platform
