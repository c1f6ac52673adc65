/*
 * Keeps an object's place in the tree and the masks that summarise its components in step, leaving
 * activation hooks to Lifecycle. Attaching fills the masks before a hook can run. Reparenting
 * makes its checks first, then moves ownership through the scene, restores the world pose and
 * re-evaluates activity last.
 */
#include "platform/GameObject.hpp"

#include "platform/Lifecycle.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace Platform {

GameObject::GameObject(Scene& scene, std::string n, bool inScene)
    : inScene_(inScene), scene_(&scene), name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
  // Children first, then components, mirroring the destroy hooks' order.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A template only stores the flag; in the scene a root counts as having an active parent.
  if (inScene_) Lifecycle::propagate(*this, parent_ ? parent_->activeInHierarchy_ : true);
}

Component* GameObject::attach(std::unique_ptr<Component> c, const ComponentType& type,
                              bool validate) {
  Component* raw = c.get();
  raw->owner_ = this;
  raw->type_ = &type;
  callPoints_ |= type.callPoints;
  kinds_ |= type.kinds;
  components_.push_back(std::move(c));
  noteListener(components_.size() - 1, type);
  if (validate) CallPoints::validate(*raw);
  // Comes last because it can run awake and onEnable, which must find owner, type and masks set.
  // On an inactive object both wait for activation.
  if (activeInHierarchy_) Lifecycle::refresh(*raw);
  return raw;
}

namespace {
constexpr size_t kListenerBits = 16;
constexpr uint16_t kAllListen = 0xffff;
}  // namespace

void GameObject::noteListener(size_t index, const ComponentType& type) {
  constexpr uint8_t contact =
      ComponentType::kTriggerEnter | ComponentType::kTriggerStay | ComponentType::kTriggerExit;
  if (index >= kListenerBits) {
    contactListeners_ = kAllListen;
  } else if (type.callPoints & contact) {
    contactListeners_ = static_cast<uint16_t>(contactListeners_ | (1u << index));
  }
}

void GameObject::listenersAfterRemoving(size_t index) {
  if (contactListeners_ == kAllListen) {
    // Past 16 components every bit stands for "read it"; recount once fewer.
    contactListeners_ = 0;
    // The recount walks components_, so the removed one must already be out of it.
    for (size_t i = 0; i < components_.size(); ++i) noteListener(i, *components_[i]->type_);
    return;
  }
  // Closes the gap: lower bits stay, higher ones move down by one. Removing index 1 from 1011
  // gives 001 | 100 = 101.
  const uint32_t bits = contactListeners_;
  const uint32_t below = bits & ((1u << index) - 1);
  const uint32_t above = (bits >> (index + 1)) << index;
  contactListeners_ = static_cast<uint16_t>(below | above);
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::error("setParent refused: '" + name + "' cannot go under itself or its own child");
      return;
    }
  }
  // Propagate walks child lists by index, so moving an entry out of one during the walk could make
  // it skip a sibling.
  if (Lifecycle::busy(*this) || (parent && Lifecycle::busy(*parent))) {
    Log::error("setParent refused: '" + name +
               "' is inside a tree being activated or deactivated; call it from the next frame");
    return;
  }
  if (parent && parent->inScene_ != inScene_) {
    Log::error("setParent refused: '" + name +
               "' cannot move between a template and the live scene; use instantiate");
    return;
  }
  // The world pose is read before detaching, while the old parent still shapes it.
  Vector3 position = transform_.position();
  Quaternion rotation = transform_.rotation();
  Vector3 scale = transform_.lossyScale();

  std::unique_ptr<GameObject> self = scene_->detach(*this);
  GameObject* raw = self.get();
  if (parent) {
    parent->children_.push_back(std::move(self));
  } else {
    (inScene_ ? scene_->roots_ : scene_->templates_).push_back(std::move(self));
  }
  raw->parent_ = parent;
  transform_.touch();

  if (worldPositionStays) {
    transform_.setPosition(position);
    transform_.setRotation(rotation);
    Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3(1, 1, 1);
    for (int i = 0; i < 3; ++i) {
      // World scale 6 under a parent scale of 2 becomes local 3; where the parent's axis is 0 the
      // world value is kept, avoiding a division by zero.
      if (parentScale[i] != 0.0f) scale[i] /= parentScale[i];
    }
    transform_.setLocalScale(scale);
  }
  // Calls no hooks when the new parent leaves the active state unchanged.
  if (inScene_) Lifecycle::propagate(*this, parent ? parent->activeInHierarchy_ : true);
}

}  // namespace Platform
