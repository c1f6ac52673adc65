// Component: the base of every piece of game logic. The scene calls a
// component only at the call points below, in the order stated here; this
// header is the one place those rules are written down.
//
// Call points
//   awake()        creation hook: once, when the component first exists on an
//                  object that is active in hierarchy and in the live scene:
//                  at once inside addComponent / instantiate when it is, at
//                  the object's first activation otherwise. Runs whether the
//                  component is enabled or not.
//   onEnable()     after awake, whenever (enabled && active in hierarchy)
//                  becomes true.
//   start()        first-frame hook: once, in the first frame phase after the
//                  component was enabled, before its first update(); deferred
//                  while it is disabled.
//   update()       frame tick, every frame while enabled, from the frame after
//                  (or the frame of) start().
//   fixedUpdate()  physics tick, each fixed step while enabled (it may come
//                  before start() in the component's first frame).
//   onTriggerEnter/Stay/Exit(other)  trigger contacts, after each physics step.
//   onPointerDown/Up/Click(event)    pointer events, in the input phase.
//   onDisable()    whenever (enabled && active in hierarchy) becomes false, and
//                  before onDestroy. The component's routines end right after.
//   onDestroy()    destroy hook: once, at the end of the frame in which the
//                  component or its object was destroyed, if awake() ran.
//   onValidate()   the authoring tool's hook; content assembly calls it.
//
// Activation runs parent first: on each object, awake then onEnable component
// by component, then its children. Deactivation runs children first, and on
// each object onDisable in reverse component order. While a tree is being
// activated or deactivated, setParent on an object inside it is refused with an
// error line naming what to do instead (call it from the next frame): moving it
// would pull it out of the walk. setActive there is allowed: the walk re-reads
// each object's state, so a hook that deactivates its own object ends the walk
// below it cleanly.
//
// One frame, Scene::tick(frameTime):
//   1. physics ticks: as many as the fixed step fits into the accumulated
//      scaled time (frame time clamped to Time::maximumDeltaTime, times
//      timeScale); each runs fixedUpdate of every enabled component, the
//      physics step, trigger contacts, then routines waiting for a physics tick;
//   2. input and pointer events;
//   3. pending start() hooks;
//   4. update() of every started, enabled component, in the order they were
//      enabled;
//   5. routines waiting for a frame, for seconds or for a condition;
//   6. the late phase (tweens, rendering);
//   7. pending destructions: disable hooks, destroy hooks, then the memory
//      (a destroy hook that destroys more adds to the same step);
//   8. the frame end: each system's frameEnd (the preferences autosave), after
//      every destruction of the frame, so what it sees is the frame's result.
//
// Steps 2, 6 and 8 run the scene systems (SceneSystem.hpp) by their order.
//
// Destroying (Scene::destroy / Platform::destroy) takes effect in step 7 of the
// current frame: until then the object or component stays intact and keeps
// running, so an event raise in progress can finish. Destroying an object
// destroys its children and components. Refs read absent once it is freed.
//
// Companions. A component class may declare RequiredComponents
// (RequiredComponents.hpp): adding it adds the companions the object lacks
// first and runs its onValidate before awake, so a component added in code
// is as complete as one assembled from content.
//
// Which call points a class uses is decided once per class, at compile time,
// from the class GameObject::addComponent is given: the frame tick, the
// physics tick, the first-frame hook and the trigger contacts are only called
// on components whose class overrides them, so a component without per-frame
// work costs nothing per frame. The order above holds among the components
// that are called. A hook the detection cannot name (a private override, any
// hook of a final class) is treated as overridden, which is always correct.
//
// Copying (Scene::instantiate) copies every component with its copy
// constructor, so a component's fields are its authored values: Refs inside
// the copied tree are remapped into the copy; runtime state in the base
// (routines, started flags) is not copied, and Events start empty. A
// component's own copy constructor is defaulted (or not declared): what it
// makes while running sits in RuntimeState fields, which start over in a copy,
// and its subscriptions in Connections, which a copy does not share
// (RuntimeState.hpp, Event.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Object.hpp"
#include "platform/Routine.hpp"
#include "platform/Time.hpp"

namespace Platform {

class AudioSource;
class Collider;
class Rigidbody;
class Component;
class GameObject;
class Scene;
class Transform;
struct PointerEventData;

// What the scene needs to know of a component class: how to copy one, which
// of the call points above it overrides (CallPointMask bits), and which of the
// runtime's own families it belongs to (KindMask bits), so the runtime can
// pick out colliders and bodies among thousands of components without a
// dynamic_cast on each.
struct ComponentType {
  enum CallPointMask : uint8_t {
    kUpdate = 1,
    kFixedUpdate = 2,
    kStart = 4,
    kTriggerEnter = 8,
    kTriggerStay = 16,
    kTriggerExit = 32,
    kAll = 63
  };
  // Families the runtime searches for by type: an object keeps the union of
  // its components' bits, so a search passes by an object with the bit clear
  // without reading its components.
  enum KindMask : uint8_t { kCollider = 1, kRigidbody = 2, kAudioSource = 4 };
  Component* (*clone)(const Component&);
  uint8_t callPoints;
  uint8_t kinds;
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  const Time& time() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, awake, and on an object that is active in the live scene.
  bool isActiveAndEnabled() const { return delivered_; }
  // Destroyed this frame, itself or with its object; still intact until the
  // frame ends.
  bool destroyPending() const;

  template <class T>
  T* getComponent() const;

  // Starts a routine; its first step runs before this returns. Refused (empty
  // handle, error line) unless the component is enabled on an active object.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onValidate() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Lifecycle;
  friend struct CallPoints;
  friend class RoutineScheduler;

  bool uses(uint8_t callPoint) const { return (type_->callPoints & callPoint) != 0; }

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool delivered_ = false;  // onEnable delivered without a matching onDisable
  bool started_ = false;
  bool destroyPending_ = false;
  bool destroyed_ = false;  // onDestroy delivered
  int updateIndex_ = -1;    // position in the scene's update list while delivered
  int fixedIndex_ = -1;     // position in the scene's physics-tick list while delivered
  int startIndex_ = -1;     // position in the scene's start queue while queued
  int routineCount_ = 0;
};

// How runtime services outside the scene core (physics, input, content
// assembly) reach the call points. Game code never calls these.
struct CallPoints {
  // Whether the component's class overrides this call point (a ComponentType
  // bit), so a dispatcher can pass over the ones that would do nothing.
  static bool uses(const Component& c, uint8_t callPoint) { return c.uses(callPoint); }
  // Whether the component's class is of this family (a KindMask bit).
  static bool is(const Component& c, uint8_t kind) { return (c.type_->kinds & kind) != 0; }
  static const ComponentType* typeOf(const Component& c) { return c.type_; }
  static void triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
  static void triggerStay(Component& c, Collider& other) { c.onTriggerStay(other); }
  static void triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }
  static void pointerDown(Component& c, const PointerEventData& e) { c.onPointerDown(e); }
  static void pointerUp(Component& c, const PointerEventData& e) { c.onPointerUp(e); }
  static void pointerClick(Component& c, const PointerEventData& e) { c.onPointerClick(e); }
  static void validate(Component& c) { c.onValidate(); }
};

namespace detail {

// Finds which hooks T overrides from the type of `&T::hook`: name lookup
// finds the most derived declaration, so the pointer's class is Component
// exactly when no class between Component and T declares the hook. Deriving
// from T lets the probe name T's protected overrides; anything it cannot name
// counts as overridden.
template <class T>
struct CallPointProbe : T {
  static constexpr uint8_t mask() {
    uint8_t m = 0;
    if constexpr (requires { &CallPointProbe::update; }) {
      if (!std::is_same_v<decltype(&CallPointProbe::update), void (Component::*)()>) {
        m |= ComponentType::kUpdate;
      }
    } else {
      m |= ComponentType::kUpdate;
    }
    if constexpr (requires { &CallPointProbe::fixedUpdate; }) {
      if (!std::is_same_v<decltype(&CallPointProbe::fixedUpdate), void (Component::*)()>) {
        m |= ComponentType::kFixedUpdate;
      }
    } else {
      m |= ComponentType::kFixedUpdate;
    }
    if constexpr (requires { &CallPointProbe::start; }) {
      if (!std::is_same_v<decltype(&CallPointProbe::start), void (Component::*)()>) {
        m |= ComponentType::kStart;
      }
    } else {
      m |= ComponentType::kStart;
    }
    using Contact = void (Component::*)(Collider&);
    if constexpr (requires { &CallPointProbe::onTriggerEnter; }) {
      if (!std::is_same_v<decltype(&CallPointProbe::onTriggerEnter), Contact>) {
        m |= ComponentType::kTriggerEnter;
      }
    } else {
      m |= ComponentType::kTriggerEnter;
    }
    if constexpr (requires { &CallPointProbe::onTriggerStay; }) {
      if (!std::is_same_v<decltype(&CallPointProbe::onTriggerStay), Contact>) {
        m |= ComponentType::kTriggerStay;
      }
    } else {
      m |= ComponentType::kTriggerStay;
    }
    if constexpr (requires { &CallPointProbe::onTriggerExit; }) {
      if (!std::is_same_v<decltype(&CallPointProbe::onTriggerExit), Contact>) {
        m |= ComponentType::kTriggerExit;
      }
    } else {
      m |= ComponentType::kTriggerExit;
    }
    return m;
  }
};

template <class T>
constexpr uint8_t callPointsOf() {
  if constexpr (std::is_final_v<T>) {
    return ComponentType::kAll;
  } else {
    return CallPointProbe<T>::mask();
  }
}

template <class T>
constexpr uint8_t kindsOf() {
  return (std::is_base_of_v<Collider, T> ? ComponentType::kCollider : 0) |
         (std::is_base_of_v<Rigidbody, T> ? ComponentType::kRigidbody : 0) |
         (std::is_base_of_v<AudioSource, T> ? ComponentType::kAudioSource : 0);
}

// The family a search for T looks in: every T is of it, so an object without
// the bit has no T. Zero for a class of no family.
template <class T>
constexpr uint8_t searchedKind() {
  if constexpr (std::is_base_of_v<Collider, T>) {
    return ComponentType::kCollider;
  } else if constexpr (std::is_base_of_v<Rigidbody, T>) {
    return ComponentType::kRigidbody;
  } else if constexpr (std::is_base_of_v<AudioSource, T>) {
    return ComponentType::kAudioSource;
  } else {
    return 0;
  }
}

template <class T>
inline constexpr ComponentType componentType{
    [](const Component& original) -> Component* { return new T(static_cast<const T&>(original)); },
    callPointsOf<T>(), kindsOf<T>()};

// dynamic_cast walks the class tree comparing type names, and a lookup by
// type (getComponent, a seed's start among thousands) pays it for every
// component it passes. Its answer depends only on the component's class, so
// it is kept per (class, T): whether the class is a T, and where the T sits
// from the Component. A few slots per T, replaced when two classes collide.
template <class T>
T* componentAs(Component* c) {
  const ComponentType* type = c ? CallPoints::typeOf(*c) : nullptr;
  if (!type) return dynamic_cast<T*>(c);  // not attached yet: no class to key on
  struct Memo {
    const ComponentType* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  thread_local Memo memo[8];
  Memo& m = memo[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 7];
  if (m.type != type) {
    T* t = dynamic_cast<T*>(c);
    m.type = type;
    m.is = t != nullptr;
    m.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
    return t;
  }
  return m.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + m.offset) : nullptr;
}

}  // namespace detail

}  // namespace Platform

#include "platform/GameObject.hpp"

namespace Platform {
template <class T>
T* Component::getComponent() const {
  return owner_->getComponent<T>();
}
inline bool Component::destroyPending() const {
  return destroyPending_ || (owner_ && owner_->destroyPending());
}
}  // namespace Platform
