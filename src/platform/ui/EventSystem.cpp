/*
 * Each frame's pointers are sorted into press, move and release, and a press keeps a record in
 * held_ that the later calls look up by pointer id. A press raycasts, picks the receiving objects
 * and stores them; a move only refreshes the record; a release frees it and compares the click
 * object found then with the one stored. Receivers are called with copies, so the records stay
 * this class's own.
 */
#include "platform/ui/EventSystem.hpp"

#include "platform/input/Input.hpp"
#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/PointerReceivers.hpp"

namespace Platform {

namespace {

// The first object at or above `object` with an enabled component of kind R.
template <class R>
GameObject* findReceiver(GameObject* object) {
  // The walk climbs parents, so a press on a label with no receiver of its own reaches the button
  // object above it. Disabled components are passed over as if absent.
  for (GameObject* o = object; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      if (c->isActiveAndEnabled() && dynamic_cast<R*>(c.get())) return o;
    }
  }
  return nullptr;
}

// Calls `deliver` on each enabled component of kind R on `object`. By index:
// a receiver may add components while it is called.
template <class R, class F>
void deliverTo(GameObject& object, F deliver) {
  // The size is read again on every turn, since an added component can reallocate the list and
  // would invalidate a range-for's iterators.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (c->isActiveAndEnabled() && dynamic_cast<R*>(c)) deliver(*c);
  }
}

}  // namespace

EventSystem::EventSystem(Scene& scene)
    : scene_(scene), input_(scene.service<Input>()), canvas_(scene.service<CanvasSystem>()) {
  held_.reserve(16);
  hits_.reserve(64);
  scene.addSystem(*this, InputOrder);
}

EventSystem::~EventSystem() {
  scene_.removeSystem(*this);
}

EventSystem* EventSystem::current() {
  Scene* s = Scene::current();
  return s ? &s->service<EventSystem>() : nullptr;
}

void EventSystem::raycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const {
  canvas_.raycastAll(data.position, out);
}

bool EventSystem::isPrimaryPointerOverInterface() const {
  return canvas_.isOverInterface(input_.primaryPosition());
}

const PointerEventData* EventSystem::pressData(int pointerId) const {
  for (const Held& h : held_) {
    if (h.active && h.data.pointerId == pointerId) return &h.data;
  }
  return nullptr;
}

EventSystem::Held* EventSystem::held(int pointerId) {
  for (Held& h : held_) {
    if (h.active && h.data.pointerId == pointerId) return &h;
  }
  return nullptr;
}

RaycastResult EventSystem::topHit(const Vector2& position) {
  // hits_ is scratch that the next raycast overwrites, so the hit is returned by value; a miss
  // gives a default result.
  canvas_.raycastAll(position, hits_);
  return hits_.empty() ? RaycastResult{} : hits_.front();
}

void EventSystem::press(const PointerState& pointer) {
  Held* slot = held(pointer.id);
  if (!slot) {
    // Released slots are reused before the list grows, so its length follows the most pointers
    // held at once.
    for (Held& h : held_) {
      if (!h.active) {
        slot = &h;
        break;
      }
    }
  }
  if (!slot) slot = &held_.emplace_back();
  slot->active = true;

  PointerEventData& d = slot->data;
  d = PointerEventData(this);
  d.pointerId = pointer.id;
  d.button = pointer.button();
  d.position = d.pressPosition = pointer.position;
  d.delta = pointer.delta;
  d.pressTime = scene_.time().unscaledTime;
  d.pointerCurrentRaycast = d.pointerPressRaycast = topHit(pointer.position);

  GameObject* over = d.pointerCurrentRaycast.gameObject.get();
  GameObject* down = findReceiver<PointerDownReceiver>(over);
  GameObject* click = findReceiver<PointerClickReceiver>(over);
  d.rawPointerPress = over;
  // With no pointer-down receiver, the click receiver's object is stored as the pressed one, so
  // its pointer-up receivers are still called.
  d.pointerPress = down ? down : click;
  d.pointerClick = click;
  d.eligibleForClick = click != nullptr;

  // Receivers get a copy: what they do (even pressing again) cannot move the held record.
  PointerEventData e = d;
  if (down)
    deliverTo<PointerDownReceiver>(*down, [&](Component& c) { CallPoints::pointerDown(c, e); });
  onPress.raise(e);
}

void EventSystem::move(const PointerState& pointer) {
  if (Held* h = held(pointer.id)) {
    h->data.position = pointer.position;
    h->data.delta = pointer.delta;
  }
}

void EventSystem::release(const PointerState& pointer) {
  Held* h = held(pointer.id);
  if (!h) return;
  // Freed before any delivery: pressData() already returns null for this pointer inside the up and
  // click receivers, and the copy below carries the event on.
  h->active = false;
  PointerEventData e = h->data;
  e.position = pointer.position;
  e.delta = pointer.delta;
  e.pointerCurrentRaycast = topHit(pointer.position);

  if (GameObject* pressed = e.pointerPress.get()) {
    deliverTo<PointerUpReceiver>(*pressed, [&](Component& c) { CallPoints::pointerUp(c, e); });
  }
  GameObject* clickNow =
      findReceiver<PointerClickReceiver>(e.pointerCurrentRaycast.gameObject.get());
  // Needs the same object at both ends: a press on button A released over button B gives A its
  // pointer-up and nobody a click.
  if (e.eligibleForClick && !pointer.cancelled && clickNow && clickNow == e.pointerClick.get()) {
    deliverTo<PointerClickReceiver>(*clickNow,
                                    [&](Component& c) { CallPoints::pointerClick(c, e); });
  }
}

void EventSystem::inputPhase() {
  // By index and by value: a receiver cannot change the input state, but
  // keep the loop safe against anything it does to this system.
  const auto& pointers = input_.pointers();
  for (size_t i = 0; i < pointers.size(); ++i) {
    PointerState p = pointers[i];
    if (p.pressed) {
      press(p);
    } else if (p.released) {
      release(p);
    } else if (p.held) {
      move(p);
    }
  }
}

}  // namespace Platform
