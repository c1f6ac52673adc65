// A scene object: name, tag, layer, active flag, a transform, components and
// child objects (which it owns). Made by a Scene (createObject, createTemplate,
// instantiate); never constructed directly. See Component.hpp for the order of
// call points that activation, copying and destruction produce.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Object.hpp"
#include "platform/RequiredComponents.hpp"
#include "platform/Transform.hpp"

namespace Platform {

class Component;
class Scene;
struct ComponentType;
namespace detail {
// The component as a T, or null: dynamic_cast's answer, remembered per class.
template <class T>
T* componentAs(Component* c);
}  // namespace detail

// The object tree's own lists, in the object pool beside what they list.
using ObjectList =
    std::vector<std::unique_ptr<GameObject>, PoolAllocator<std::unique_ptr<GameObject>>>;
using ComponentList =
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;

class GameObject : public Object {
  // What every walk over a tree reads (activation, destroy hooks, the frees
  // and the contacts' call-point test), right after the identity, so that a
  // walk touches one or two lines of each object rather than three or four.
  bool inScene_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  uint8_t callPoints_ = 0;
  uint8_t kinds_ = 0;
  uint16_t contactListeners_ = 0;  // see contactListeners()
  Scene* scene_;
  GameObject* parent_ = nullptr;
  ComponentList components_;
  ObjectList children_;

 public:
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31

  bool compareTag(std::string_view t) const { return tag == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  // Own flag and every ancestor's, in the live scene. Template trees are never active.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  GameObject* parent() const { return parent_; }
  const ObjectList& children() const { return children_; }
  void setParent(GameObject* parent, bool worldPositionStays = true);

  Scene& scene() const { return *scene_; }
  // A template tree is held outside the live scene; its components never run.
  bool isTemplate() const { return !inScene_; }
  // Destroyed this frame, itself or with an ancestor; still intact until the
  // frame ends. Read up the parents rather than marked down the tree, so that
  // destroying a tree of thousands touches only its root.
  bool destroyPending() const {
    for (const GameObject* o = this; o; o = o->parent_) {
      if (o->destroyPending_) return true;
    }
    return false;
  }

  // Adds a T. A T that declares RequiredComponents (RequiredComponents.hpp)
  // first gets its missing companions, and has its validation hook run
  // before its creation hook.
  template <class T, class... A>
  T* addComponent(A&&... args);

  template <class T>
  T* getComponent() const;
  template <class T>
  std::vector<T*> getComponents() const;
  // This object first, then its descendants depth first; inactive ones only on request.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  const ComponentList& components() const { return components_; }
  // Every call point (ComponentType::CallPointMask) any of its components has
  // used: a component leaving keeps its bits, so a clear bit means none does,
  // and a contact can pass the object by without reading its components.
  uint8_t callPoints() const { return callPoints_; }
  // The same for the runtime's families (ComponentType::KindMask): a search
  // for a body, a collider or a sound source (getComponent included)
  // passes by an object with the bit clear.
  uint8_t kinds() const { return kinds_; }
  // Bit i set while components()[i]'s class uses a contact call point
  // (trigger enter, stay or exit), for the first 16 components; an object
  // with more has every bit set, so a contact reads the rest as before.
  // Contact delivery reads only the components that listen: the others of an
  // eaten seed would each be a cache miss on a cob of thousands.
  uint16_t contactListeners() const { return contactListeners_; }

 private:
  friend class Scene;
  friend class Lifecycle;
  friend class Transform;

  GameObject(Scene& scene, std::string name, bool inScene);

  Component* attach(std::unique_ptr<Component> c, const ComponentType& type, bool validate = false);
  template <class... R>
  void addRequired(Requires<R...>*);
  template <class T>
  void collect(std::vector<T*>& out, bool includeInactive) const;
  void noteListener(size_t index, const ComponentType& type);
  void listenersAfterRemoving(size_t index);

  Transform transform_;
};

}  // namespace Platform

#include "platform/Component.hpp"

namespace Platform {

template <class T, class... A>
T* GameObject::addComponent(A&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  constexpr bool hasCompanions = requires {
    typename T::RequiredComponents;
  };
  if constexpr (hasCompanions) addRequired(static_cast<typename T::RequiredComponents*>(nullptr));
  auto c = std::make_unique<T>(std::forward<A>(args)...);
  return static_cast<T*>(attach(std::move(c), detail::componentType<T>, hasCompanions));
}

template <class... R>
void GameObject::addRequired(Requires<R...>*) {
  (
      [this] {
        if (!getComponent<typename R::base>()) addComponent<typename R::fallback>();
      }(),
      ...);
}

template <class T>
T* GameObject::getComponent() const {
  constexpr uint8_t kind = detail::searchedKind<T>();
  if constexpr (kind != 0) {
    if (!(kinds_ & kind)) return nullptr;
  }
  for (const auto& c : components_) {
    if (auto* t = detail::componentAs<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
  std::vector<T*> out;
  constexpr uint8_t kind = detail::searchedKind<T>();
  if constexpr (kind != 0) {
    if (!(kinds_ & kind)) return out;
  }
  for (const auto& c : components_) {
    if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::collect(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_ && inScene_) return;
  for (const auto& c : components_) {
    if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
  }
  for (const auto& child : children_) child->collect(out, includeInactive);
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_ || !inScene_) {
    if (T* t = getComponent<T>()) return t;
  } else {
    return nullptr;
  }
  for (const auto& child : children_) {
    if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collect(out, includeInactive);
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->getComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace Platform
