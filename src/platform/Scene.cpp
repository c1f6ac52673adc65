#include "platform/Scene.hpp"

#include <algorithm>

#include "platform/Assert.hpp"
#include "platform/CloneContext.hpp"
#include "platform/Lifecycle.hpp"
#include "platform/Log.hpp"

namespace Platform {

Scene* Scene::current_ = nullptr;
uint64_t Scene::lastSerial_ = 0;

namespace {
// Frame times add up in floating point; a frame of exactly one fixed step must
// still run exactly one physics tick.
constexpr double kStepSlack = 1e-7;
}  // namespace

Scene::Scene() : previous_(current_), serial_(++lastSerial_) {
  current_ = this;
  updates_.items.reserve(256);
  fixedUpdates_.items.reserve(256);
  startQueue_.reserve(256);
  destroyQueue_.reserve(64);
  destroying_.reserve(64);
}

Scene::~Scene() {
  shuttingDown_ = true;
  for (size_t i = roots_.size(); i-- > 0;) {
    if (i >= roots_.size()) continue;
    Lifecycle::propagate(*roots_[i], false);
    Lifecycle::destroyHooks(*roots_[i]);
  }
  roots_.clear();
  templates_.clear();
  systems_.clear();
  serial_ = ++lastSerial_;  // a service asked for while the services go is looked up again
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    services_.erase(*it);
    serial_ = ++lastSerial_;
  }
  if (current_ == this) current_ = previous_;
}

GameObject* Scene::adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  GameObject* raw = object.get();
  raw->parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else if (raw->inScene_) {
    roots_.push_back(std::move(object));
  } else {
    templates_.push_back(std::move(object));
  }
  if (raw->inScene_) Lifecycle::propagate(*raw, parent ? parent->activeInHierarchy_ : true);
  return raw;
}

GameObject* Scene::createObject(std::string name, Transform* parent) {
  GameObject* p = parent ? &parent->gameObject() : nullptr;
  bool inScene = p ? p->inScene_ : true;
  return adopt(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), inScene)), p);
}

GameObject* Scene::createTemplate(std::string name) {
  return adopt(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name), false)), nullptr);
}

std::unique_ptr<GameObject> Scene::copyTree(const GameObject& original, GameObject* parent,
                                            bool inScene) {
  CloneContext& ctx = *CloneContext::active();
  // Flagged for where it goes as it is made: nothing in a copy runs before it
  // is adopted, and a pass after the copy would read every object again.
  std::unique_ptr<GameObject> copy(new GameObject(*this, original.name, inScene));
  copy->tag = original.tag;
  copy->layer = original.layer;
  copy->activeSelf_ = original.activeSelf_;
  copy->parent_ = parent;
  Transform& t = copy->transform_;
  t.setLocalPosition(original.transform_.localPosition());
  t.setLocalRotation(original.transform_.localRotation());
  t.setLocalScale(original.transform_.localScale());
  ctx.map(original, *copy);
  ctx.map(original.transform_, copy->transform_);
  copy->components_.reserve(original.components_.size());
  copy->callPoints_ = original.callPoints_;
  copy->kinds_ = original.kinds_;
  const size_t refsBefore = ctx.copiedCount();
  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    std::unique_ptr<Component> cc(c->type_->clone(*c));
    cc->owner_ = copy.get();
    cc->type_ = c->type_;
    ctx.map(*c, *cc);
    copy->components_.push_back(std::move(cc));
    copy->noteListener(copy->components_.size() - 1, *c->type_);
  }
  const size_t deferredBefore = ctx.deferredCount();
  ctx.settle(refsBefore);
  copy->children_.reserve(original.children_.size());
  for (const auto& child : original.children_) {
    copy->children_.push_back(copyTree(*child, copy.get(), inScene));
  }
  if (ctx.deferredCount() > deferredBefore) ctx.settleDeferred(deferredBefore);
  return copy;
}

std::unique_ptr<GameObject> Scene::copyInto(const GameObject& original, GameObject* parent) {
  std::unique_ptr<GameObject> copy;
  {
    CloneContext ctx;  // Refs copied along are remapped once the whole tree exists
    // The copy's objects, components and lists one after another in walk
    // order: every later pass over the copy reads them front to back.
    ObjectPool::Run run;
    copy = copyTree(original, parent, parent ? parent->inScene_ : true);
    ctx.remap();
  }
  return copy;
}

GameObject* Scene::instantiate(const GameObject& original, Transform* parent) {
  GameObject* p = parent ? &parent->gameObject() : nullptr;
  return adopt(copyInto(original, p), p);
}

GameObject* Scene::instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
  GameObject* p = parent ? &parent->gameObject() : nullptr;
  std::unique_ptr<GameObject> copy = copyInto(original, p);
  copy->transform_.setPosition(position);
  copy->transform_.setRotation(rotation);
  return adopt(std::move(copy), p);
}

void Scene::destroy(GameObject* object) {
  if (!object || object->destroyPending() || shuttingDown_) return;
  // Only the root is marked: its descendants and components read it up their
  // parents, and a tree of thousands is not walked an extra time.
  object->destroyPending_ = true;
  destroyQueue_.push_back({object, object->slot(), object->generation()});
}

void Scene::destroy(Component* component) {
  if (!component || component->destroyPending() || shuttingDown_) return;
  component->destroyPending_ = true;
  destroyQueue_.push_back({component, component->slot(), component->generation()});
}

GameObject* Scene::find(std::string_view name) const {
  std::vector<const GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const GameObject* o = stack.back();
    stack.pop_back();
    // A destroyed object's descendants go with it.
    if (!o->activeInHierarchy_ || o->destroyPending_) continue;
    if (o->name == name) return const_cast<GameObject*>(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
      stack.push_back(it->get());
    }
  }
  return nullptr;
}

void Scene::addSystem(SceneSystem& system, int order) {
  removeSystem(system);
  auto at = std::upper_bound(systems_.begin(), systems_.end(), order,
                             [](int o, const SystemEntry& e) { return o < e.order; });
  // Joining before the running system: it moves one on, and the new one waits
  // for the next phase; joining after it runs in this one, by its order.
  if (systemWalk_ >= 0 && at - systems_.begin() <= systemWalk_) ++systemWalk_;
  systems_.insert(at, {&system, order});
}

void Scene::removeSystem(SceneSystem& system) {
  auto it = std::find_if(systems_.begin(), systems_.end(),
                         [&](const SystemEntry& e) { return e.system == &system; });
  if (it == systems_.end()) return;
  // Leaving at or before the running system: the walk steps back so that the
  // system after it is not skipped.
  if (systemWalk_ >= 0 && it - systems_.begin() <= systemWalk_) --systemWalk_;
  systems_.erase(it);
}

template <class F>
void Scene::forEachSystem(F phase) {
  std::ptrdiff_t outer = systemWalk_;
  for (systemWalk_ = 0; systemWalk_ < static_cast<std::ptrdiff_t>(systems_.size()); ++systemWalk_) {
    phase(*systems_[static_cast<size_t>(systemWalk_)].system);
  }
  systemWalk_ = outer;
}

void Scene::reserveComponents(size_t n) {
  updates_.items.reserve(updates_.items.size() + n);
  fixedUpdates_.items.reserve(fixedUpdates_.items.size() + n);
  startQueue_.reserve(startQueue_.size() + n);
}

void Scene::CallList::add(Component& c) {
  // Listed twice, one entry would outlive a removal and be called after the
  // component is gone.
  CORN_ASSERT(c.*index < 0, "Scene: a component added to a call list it is already in");
  if (c.*index >= 0) return;
  c.*index = static_cast<int>(items.size());
  items.push_back(&c);
}

void Scene::CallList::remove(Component& c) {
  int& at = c.*index;
  if (at < 0) return;
  const bool listed =
      static_cast<size_t>(at) < items.size() && items[static_cast<size_t>(at)] == &c;
  CORN_ASSERT(listed, "Scene: a call list index that does not point back at its component");
  if (!listed) {
    at = -1;  // never empty another component's entry
    return;
  }
  items[static_cast<size_t>(at)] = nullptr;
  at = -1;
  ++holes;
}

void Scene::CallList::compact() {
  if (holes == 0) return;
  size_t out = 0;
  for (Component* c : items) {
    if (!c) continue;
    c->*index = static_cast<int>(out);
    items[out++] = c;
  }
  items.resize(out);
  holes = 0;
}

void Scene::addTick(Component& c) {
  if (c.uses(ComponentType::kUpdate)) updates_.add(c);
  if (c.uses(ComponentType::kFixedUpdate)) fixedUpdates_.add(c);
  // Only update() waits on started_; a class with neither hook has nothing to start.
  if (!c.started_ && c.uses(ComponentType::kStart | ComponentType::kUpdate)) queueStart(c);
}

void Scene::removeTick(Component& c) {
  if (c.updateIndex_ >= 0) updates_.remove(c);
  if (c.fixedIndex_ >= 0) fixedUpdates_.remove(c);
}

void Scene::compactTicks() {
  updates_.compact();
  fixedUpdates_.compact();
}

void Scene::queueStart(Component& c) {
  if (c.startIndex_ >= 0) return;
  c.startIndex_ = static_cast<int>(startQueue_.size());
  startQueue_.push_back(&c);
}

void Scene::unqueueStart(Component& c) {
  if (c.startIndex_ < 0) return;
  const auto at = static_cast<size_t>(c.startIndex_);
  const bool queued = at < startQueue_.size() && startQueue_[at] == &c;
  CORN_ASSERT(queued, "Scene: a start queue index that does not point back at its component");
  if (queued) startQueue_[at] = nullptr;
  c.startIndex_ = -1;
}

void Scene::tick(float frameTime) {
  if (frameTime < 0) frameTime = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = frameTime;
  time_.unscaledTime += frameTime;
  float scaled = std::min(frameTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.deltaTime = scaled;
  time_.time += scaled;

  accumulator_ += scaled;
  while (accumulator_ + kStepSlack >= time_.fixedDeltaTime) {
    accumulator_ -= time_.fixedDeltaTime;
    runPhysicsTick();
  }
  if (accumulator_ < 0) accumulator_ = 0;

  forEachSystem([](SceneSystem& s) { s.inputPhase(); });
  runStartHooks();
  runUpdates();
  routines_.resumeFrame();
  forEachSystem([this](SceneSystem& s) { s.latePhase(time_.deltaTime); });
  processDestructions();
  compactTicks();
  forEachSystem([](SceneSystem& s) { s.frameEnd(); });
}

void Scene::runPhysicsTick() {
  ++time_.physicsTickCount;
  time_.fixedTime += time_.fixedDeltaTime;
  float frameDelta = time_.deltaTime;
  time_.deltaTime = time_.fixedDeltaTime;
  time_.inPhysicsTick = true;
  const size_t n = fixedUpdates_.items.size();  // enabled during the tick: next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = fixedUpdates_.items[i];
    if (c && c->delivered_) c->fixedUpdate();
  }
  forEachSystem([this](SceneSystem& s) { s.physicsStep(time_.fixedDeltaTime); });
  routines_.resumePhysics();
  time_.inPhysicsTick = false;
  time_.deltaTime = frameDelta;
}

void Scene::runStartHooks() {
  const size_t n = startQueue_.size();  // queued by a start() hook: next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startIndex_ = -1;
    startQueue_[i] = nullptr;
    if (c->delivered_ && !c->started_) {
      c->started_ = true;
      c->start();
    }
  }
  startQueue_.erase(startQueue_.begin(), startQueue_.begin() + static_cast<std::ptrdiff_t>(n));
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    if (startQueue_[i]) startQueue_[i]->startIndex_ = static_cast<int>(i);
  }
}

void Scene::runUpdates() {
  const size_t n = updates_.items.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updates_.items[i];
    if (c && c->delivered_ && c->started_) c->update();
  }
}

std::unique_ptr<GameObject> Scene::detach(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : (object.inScene_ ? roots_ : templates_);
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &object) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      return owned;
    }
  }
  return nullptr;
}

void Scene::destroyNow(GameObject& object) {
  if (object.inScene_) {
    // Deactivate as if the parent went inactive: disable hooks, children first.
    Lifecycle::propagate(object, false);
  }
  Lifecycle::destroyHooks(object);
  std::unique_ptr<GameObject> owned = detach(object);
  // `owned` frees the tree here; Refs to it now read absent.
}

void Scene::destroyNow(Component& component) {
  Lifecycle::destroyHooks(component);
  auto& list = component.owner_->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      std::unique_ptr<Component> owned = std::move(*it);
      const size_t index = static_cast<size_t>(it - list.begin());
      list.erase(it);
      component.owner_->listenersAfterRemoving(index);
      return;
    }
  }
}

void Scene::processDestructions() {
  // A destroy hook may destroy more; those go in the same frame's next round.
  while (!destroyQueue_.empty()) {
    destroying_.swap(destroyQueue_);
    for (const PendingDestroy& p : destroying_) {
      // Destroying an earlier entry may already have freed this one.
      if (!Object::alive(p.slot, p.generation)) continue;
      if (auto* go = dynamic_cast<GameObject*>(p.object)) {
        destroyNow(*go);
      } else if (auto* c = dynamic_cast<Component*>(p.object)) {
        destroyNow(*c);
      }
    }
    destroying_.clear();
  }
}

}  // namespace Platform
