/*
 * Turns events fed by the host into input state that holds still for a whole frame. The feeding
 * calls append to pending_; inputPhase() clears last frame's presses and releases, applies older
 * backlogs and then the pending events, and rebuilds the list that readers see. A pointer or key
 * takes at most one press or release per frame. An event that would be a second one waits in a
 * backlog, as do later events of the same id, which keeps their order.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <string>

#include "platform/Log.hpp"

namespace Platform {

namespace {

bool contains(const std::vector<int>& v, int x) {
  return std::find(v.begin(), v.end(), x) != v.end();
}

// The three mouse buttons use ids -1 to -3, leaving 0 and up to touches; find() turns an id back
// into an index with the same formula.
int mouseId(MouseButton b) {
  return -1 - static_cast<int>(b);
}

}  // namespace

Input::Input(Scene& scene) : scene_(scene) {
  pending_.reserve(64);
  backlogs_.reserve(8);
  deferredPointers_.reserve(16);
  deferredKeys_.reserve(16);
  touches_.reserve(16);
  pointers_.reserve(20);
  keysHeld_.reserve(16);
  keysPressed_.reserve(16);
  keysReleased_.reserve(16);
  typedText_.reserve(64);
  for (int b = 0; b < 3; ++b) mouse_[b].id = -1 - b;
  scene.addSystem(*this, SystemOrder::Input);
}

Input::~Input() {
  // The scene is used here, so it must outlive this object.
  scene_.removeSystem(*this);
}

void Input::queue(Raw raw) {
  if (pointerObserver_) {
    PointerFeed feed;
    feed.id = raw.id;
    feed.position = raw.position;
    bool pointer = true;
    switch (raw.kind) {
      case Kind::Down:
        feed.kind = PointerFeed::Kind::Down;
        break;
      case Kind::Move:
        feed.kind = PointerFeed::Kind::Move;
        break;
      case Kind::Up:
        feed.kind = PointerFeed::Kind::Up;
        break;
      case Kind::Cancel:
        feed.kind = PointerFeed::Kind::Cancel;
        break;
      case Kind::ReleaseAll:
        feed.kind = PointerFeed::Kind::ReleaseAll;
        break;
      default:
        pointer = false;
        break;
    }
    // The observer runs at once, while the event is being fed; the frame's state changes only in
    // inputPhase().
    if (pointer) pointerObserver_(feed);
  }
  // Numbers grow in feeding order, so applyBacklogs() can merge separate backlogs.
  raw.order = ++fed_;
  pending_.push_back(std::move(raw));
}

void Input::touchBegan(int id, const Vector2& p) {
  queue({Kind::Down, id, p, {}});
}
void Input::touchMoved(int id, const Vector2& p) {
  queue({Kind::Move, id, p, {}});
}
void Input::touchEnded(int id, const Vector2& p) {
  queue({Kind::Up, id, p, {}});
}
void Input::touchCancelled(int id) {
  queue({Kind::Cancel, id, {}, {}});
}
void Input::mouseButtonDown(MouseButton b, const Vector2& p) {
  queue({Kind::Down, mouseId(b), p, {}});
}
void Input::mouseButtonUp(MouseButton b, const Vector2& p) {
  queue({Kind::Up, mouseId(b), p, {}});
}
void Input::mouseMoved(const Vector2& p) {
  // Moves carry the left button's id, but applyPointer() lets all three buttons follow.
  queue({Kind::Move, MouseLeftId, p, {}});
}
void Input::keyDown(Key key) {
  queue({Kind::KeyDown, static_cast<int>(key), {}, {}});
}
void Input::keyUp(Key key) {
  queue({Kind::KeyUp, static_cast<int>(key), {}, {}});
}
void Input::textEntered(std::string_view utf8) {
  if (!utf8.empty()) queue({Kind::Text, 0, {}, std::string(utf8)});
}
void Input::releaseAll() {
  queue({Kind::ReleaseAll, 0, {}, {}});
}

// The result points into pointers_ and holds only until the next inputPhase(). Null means the
// pointer is neither down nor just released.
const PointerState* Input::pointer(int id) const {
  for (const PointerState& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

const PointerState& Input::touch(int index) const {
  static const PointerState none{};
  if (index < 0 || index >= touchCount_) {
    Log::error("Input: touch " + std::to_string(index) + " asked for, " +
               std::to_string(touchCount_) + " touches are down");
    return none;
  }
  // rebuildPointers() puts touches first, so an index below touchCount_ is never a mouse button.
  return pointers_[static_cast<size_t>(index)];
}

PointerState* Input::find(int id) {
  if (id < 0) return id >= -3 ? &mouse_[-1 - id] : nullptr;
  for (PointerState& t : touches_) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

bool Input::mouseHeld(MouseButton b) const {
  return mouse_[static_cast<int>(b)].held;
}
bool Input::mousePressed(MouseButton b) const {
  return mouse_[static_cast<int>(b)].pressed;
}
bool Input::mouseReleased(MouseButton b) const {
  return mouse_[static_cast<int>(b)].released;
}

bool Input::keyHeld(Key key) const {
  return contains(keysHeld_, static_cast<int>(key));
}
bool Input::keyPressed(Key key) const {
  return contains(keysPressed_, static_cast<int>(key));
}
bool Input::keyReleased(Key key) const {
  return contains(keysReleased_, static_cast<int>(key));
}

bool Input::anyHeld() const {
  if (!keysHeld_.empty()) return true;
  for (const PointerState& p : pointers_) {
    if (p.held) return true;
  }
  return false;
}

void Input::defer(const Raw& raw, std::vector<int>& deferredIds) {
  // From here on the id is blocked: its later events this frame, even moves, are deferred as well,
  // so none overtakes this one.
  if (!contains(deferredIds, raw.id)) deferredIds.push_back(raw.id);
  // Key codes and pointer ids can be equal, so the list passed in tells which kind the event is.
  const bool key = &deferredIds == &deferredKeys_;
  // The front of a backlog that must wait again stays where it is.
  if (applying_ && applying_->key == key && applying_->id == raw.id) {
    deferredFront_ = true;
    return;
  }
  backlogFor(key, raw.id).events.push_back(raw);
}

Input::Backlog& Input::backlogFor(bool key, int id) {
  Backlog* reusable = nullptr;
  // Goes on past an empty slot, since the matching backlog may come later. Empty slots are reused
  // to keep the list short.
  for (Backlog& b : backlogs_) {
    if (b.empty()) {
      if (!reusable) reusable = &b;
    } else if (b.key == key && b.id == id) {
      return b;
    }
  }
  if (!reusable) reusable = &backlogs_.emplace_back();
  reusable->key = key;
  reusable->id = id;
  reusable->events.clear();
  reusable->head = 0;
  return *reusable;
}

void Input::applyBacklogs() {
  // The fronts in the order they were fed, as if every waiting event were
  // walked in order; a backlog whose front waits again is done for the frame.
  // Only backlogs that held events when the frame began take part.
  const size_t count = backlogs_.size();
  // Picks the lowest order number among the unblocked fronts: with a touch's front at 7 and a
  // key's at 5, the key goes first.
  for (;;) {
    Backlog* next = nullptr;
    for (size_t i = 0; i < count; ++i) {
      Backlog& b = backlogs_[i];
      if (b.empty()) continue;
      const std::vector<int>& blocked = b.key ? deferredKeys_ : deferredPointers_;
      if (contains(blocked, b.id)) continue;
      if (!next || b.events[b.head].order < next->events[next->head].order) next = &b;
    }
    if (!next) break;
    // defer() compares against applying_ to leave a waiting front in place. An event here can only
    // defer its own id, so no backlog is added and `next` stays valid.
    applying_ = next;
    deferredFront_ = false;
    apply(next->events[next->head]);
    applying_ = nullptr;
    if (!deferredFront_) ++next->head;
  }
  // A long backlog is trimmed once at least 64 events, and at least half of it, are applied: 64 of
  // 100 are erased, but with 200 it waits until 100 are done.
  for (Backlog& b : backlogs_) {
    if (b.empty()) {
      b.events.clear();
      b.head = 0;
    } else if (b.head >= 64 && b.head * 2 >= b.events.size()) {
      // Applied events leave the front now and then, not on every frame.
      b.events.erase(b.events.begin(), b.events.begin() + static_cast<std::ptrdiff_t>(b.head));
      b.head = 0;
    }
  }
}

void Input::applyPointer(const Raw& raw) {
  if (contains(deferredPointers_, raw.id)) return defer(raw, deferredPointers_);
  if (raw.id < -3) return;
  // A cancel has no position, so it must not move the mouse. While touches exist, they decide the
  // primary position.
  if (raw.id < 0 && raw.kind != Kind::Cancel) {
    mousePosition_ = raw.position;
    if (touches_.empty()) lastPrimaryPosition_ = raw.position;
  }
  if (raw.id < 0 && raw.kind == Kind::Move) {
    for (PointerState& m : mouse_) {
      if (m.held) m.delta += raw.position - m.position;
      m.position = raw.position;
    }
    return;
  }
  PointerState* p = find(raw.id);
  switch (raw.kind) {
    case Kind::Down:
      // Down, Up, Down, Up of one touch within a frame spreads over four frames, so readers see
      // each press and each release.
      if (p && (p->pressed || p->released)) return defer(raw, deferredPointers_);
      if (p && p->held) {  // a second down without an up: the host lost one; read it as a move
        p->delta += raw.position - p->position;
        p->position = raw.position;
        return;
      }
      if (!p) {
        // Touches are kept in press order, which makes front() the oldest one when
        // rebuildPointers() picks the primary.
        touches_.push_back({});
        p = &touches_.back();
        p->id = raw.id;
      }
      p->position = p->pressPosition = raw.position;
      p->delta = {0, 0};
      p->pressed = p->held = true;
      p->released = p->cancelled = false;
      return;
    case Kind::Move:
      if (!p || !p->held) return;
      p->delta += raw.position - p->position;
      p->position = raw.position;
      return;
    case Kind::Up:
    case Kind::Cancel:
      if (!p || !p->held) return;  // a stray release
      // The release of a press made this frame waits, so even a quick tap shows as held for one
      // frame.
      if (p->pressed) return defer(raw, deferredPointers_);
      if (raw.kind == Kind::Up) {
        p->delta += raw.position - p->position;
        p->position = raw.position;
      }
      p->held = false;
      // The touch stays in touches_ until the next inputPhase(), so its release can be read.
      p->released = true;
      p->cancelled = raw.kind == Kind::Cancel;
      return;
    default:
      return;
  }
}

void Input::applyKey(const Raw& raw) {
  if (contains(deferredKeys_, raw.id)) return defer(raw, deferredKeys_);
  // Either list holds only this frame's changes, so a key found in one has used up its change and
  // must wait.
  bool changed = contains(keysPressed_, raw.id) || contains(keysReleased_, raw.id);
  bool held = contains(keysHeld_, raw.id);
  if (raw.kind == Kind::KeyDown) {
    if (held) return;  // auto-repeat
    if (changed) return defer(raw, deferredKeys_);
    keysHeld_.push_back(raw.id);
    keysPressed_.push_back(raw.id);
  } else {
    if (!held) return;
    if (changed) return defer(raw, deferredKeys_);
    std::erase(keysHeld_, raw.id);
    keysReleased_.push_back(raw.id);
  }
}

void Input::apply(const Raw& raw) {
  switch (raw.kind) {
    case Kind::Text:
      typedText_ += raw.text;
      return;
    case Kind::KeyDown:
    case Kind::KeyUp:
      return applyKey(raw);
    case Kind::ReleaseAll: {
      // These releases go through apply() like real ones, so the one for a pointer pressed this
      // frame is deferred. They carry the order number of the event that caused them.
      for (size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].held) apply({Kind::Cancel, touches_[i].id, {}, {}, raw.order});
      }
      for (PointerState& m : mouse_) {
        if (m.held) apply({Kind::Up, m.id, m.position, {}, raw.order});
      }
      // Runs backwards because applyKey() erases a released key from keysHeld_; only entries
      // already visited shift.
      for (size_t i = keysHeld_.size(); i-- > 0;) {
        apply({Kind::KeyUp, keysHeld_[i], {}, {}, raw.order});
      }
      return;
    }
    default:
      return applyPointer(raw);
  }
}

void Input::rebuildPointers() {
  pointers_.clear();
  pointers_.insert(pointers_.end(), touches_.begin(), touches_.end());
  touchCount_ = static_cast<int>(touches_.size());
  for (const PointerState& m : mouse_) {
    // A button released this frame is listed once more, so its release can be found through
    // pointer().
    if (m.held || m.released) pointers_.push_back(m);
  }
  // The primary pointer is the oldest touch, else the left button, else an idle pointer resting at
  // the last known place.
  if (touchCount_ > 0) {
    primary_ = touches_.front();
  } else if (mouse_[0].held || mouse_[0].released) {
    primary_ = mouse_[0];
  } else {
    primary_ = PointerState{};
    primary_.id = MouseLeftId;
    primary_.position = lastPrimaryPosition_;
    return;
  }
  lastPrimaryPosition_ = primary_.position;
}

void Input::inputPhase() {
  // Last frame's endings leave; what stays is settled.
  std::erase_if(touches_, [](const PointerState& t) { return !t.held; });
  for (PointerState& t : touches_) {
    t.pressed = t.released = false;
    t.delta = {0, 0};
  }
  for (PointerState& m : mouse_) {
    m.pressed = m.released = m.cancelled = false;
    m.delta = {0, 0};
  }
  keysPressed_.clear();
  keysReleased_.clear();
  typedText_.clear();
  deferredPointers_.clear();
  deferredKeys_.clear();

  // Backlogs hold older events than pending_, so they go first. An id that still waits stays
  // blocked, and its pending events queue up behind it.
  applyBacklogs();
  for (const Raw& raw : pending_) apply(raw);
  pending_.clear();
  rebuildPointers();
}

}  // namespace Platform
