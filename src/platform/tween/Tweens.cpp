/*
 * Runs tweens, shakes and sequences that write property values onto objects over time. A factory
 * call takes a Core from the slot storage and returns a handle of slot and generation, resolved
 * again when used. An update advances the cores in running_ that have no parent, and a sequence
 * seeks its own children from its clock. Ending a core retires it at once, so handles go stale,
 * but while a Busy guard is open its storage is given back later, because callers may still hold a
 * reference. A sequence accepts joins, and a tween a delay, until it has begun.
 */
#include "platform/tween/Tweens.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "platform/Assert.hpp"
#include "platform/Log.hpp"
#include "platform/Random.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Platform {

namespace {

// Frame times are floats summed over many frames; a wait or run that ends on
// an exact frame boundary must still end on that frame.
constexpr double kTimeSlack = 1e-6;
constexpr uint32_t kNoSlot = UINT32_MAX;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum class Kind : uint8_t { Property, Shake, Sequence };

// The cast is unchecked: it relies on the factory functions pairing a Transform property with a
// Transform target.
Transform& asTransform(Object& o) {
  return static_cast<Transform&>(o);
}

const TweenProperty kLocalScale{
    "local scale",
    [](Object& o) { return Vector4(asTransform(o).localScale(), 0); },
    [](Object& o, const Vector4& v) { asTransform(o).setLocalScale(Vector3(v)); },
};

const TweenProperty kLocalPosition{
    "local position",
    [](Object& o) { return Vector4(asTransform(o).localPosition(), 0); },
    [](Object& o, const Vector4& v) { asTransform(o).setLocalPosition(Vector3(v)); },
};

// Angles are interpolated per component, not along the shortest turn: from 350 to 10 degrees the
// value falls by 340 instead of rising by 20.
const TweenProperty kLocalRotation{
    "local rotation",
    [](Object& o) { return Vector4(asTransform(o).localEulerAngles(), 0); },
    [](Object& o, const Vector4& v) { asTransform(o).setLocalEulerAngles(Vector3(v)); },
};

Transform& rectsTransform(Object& o) {
  return static_cast<RectTransform&>(o).transform();
}

const TweenProperty kRectScale{
    "local scale",
    [](Object& o) { return Vector4(rectsTransform(o).localScale(), 0); },
    [](Object& o, const Vector4& v) { rectsTransform(o).setLocalScale(Vector3(v)); },
};

const TweenProperty kRectRotation{
    "local rotation",
    [](Object& o) { return Vector4(rectsTransform(o).localEulerAngles(), 0); },
    [](Object& o, const Vector4& v) { rectsTransform(o).setLocalEulerAngles(Vector3(v)); },
};

const TweenProperty kAnchoredPosition{
    "anchored position",
    [](Object& o) { return Vector4(static_cast<RectTransform&>(o).anchoredPosition(), 0, 0); },
    [](Object& o, const Vector4& v) {
      static_cast<RectTransform&>(o).setAnchoredPosition(Vector2(v));
    },
};

const TweenProperty kColor{
    "colour",
    [](Object& o) { return Vector4(static_cast<Graphic&>(o).color()); },
    [](Object& o, const Vector4& v) { static_cast<Graphic&>(o).setColor(v); },
};

// Reads and writes like kLocalPosition; the separate entry gives a shake its own name in log
// messages.
const TweenProperty kShakePosition{
    "position shake",
    kLocalPosition.get,
    kLocalPosition.set,
};

Vector4 snap(const Vector4& v) {
  return {std::round(v.x), std::round(v.y), std::round(v.z), std::round(v.w)};
}

// A small generator per shake: the points of one shake do not depend on what
// else draws from the runtime's random source while it plays.
float nextUnit(uint32_t& state) {
  // Xorshift steps: a state of 0 would stay 0 forever, which is why begin() seeds from 1 upwards.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The top 24 bits fit a float exactly, so the result lies in 0..1 with 1 itself excluded.
  return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
}

// A uniform height z and a uniform angle around the axis give points spread evenly over the unit
// sphere.
Vector3 randomDirection(uint32_t& state) {
  float z = nextUnit(state) * 2.0f - 1.0f;
  float phi = nextUnit(state) * 6.28318530718f;
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

struct Tweens::Core {
  uint32_t slot = 0;
  // Creation order. Slots are reused, so a slot number says nothing about age; complete() sorts by
  // this.
  uint64_t serial = 0;
  Kind kind = Kind::Property;
  // Set by retire() while the core may still await release; resolve() treats such a core as gone.
  bool dead = false;
  bool recyclable = false;
  bool begun = false;    // counting time
  bool started = false;  // start value read
  bool locked = false;   // inside a sequence that has begun: settings are fixed
  uint32_t parentSlot = kNoSlot;
  uint32_t parentGeneration = 0;

  // Dereferenced after targetAlive() has confirmed the slot and generation, since the object may
  // have been destroyed meanwhile.
  Object* target = nullptr;
  uint32_t targetSlot = 0;
  uint32_t targetGeneration = 0;
  const TweenProperty* property = nullptr;
  Vector4 from{0};
  Vector4 end{0};
  Vector4 change{0};
  double duration = 0;
  double delay = 0;
  double delayLeft = 0;
  double position = 0;  // run time played, delay excluded
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool snapping = false;
  std::function<void()> onComplete;

  struct ShakeState {
    Vector3 strength{0};
    float randomness = 0;
    int vibrato = 0;
    bool fadeOut = false;
    int points = 2;
    int segment = 0;
    uint32_t random = 1;
    Vector3 direction{0};
    Vector3 a{0};  // offsets at the ends of the current segment
    Vector3 b{0};
  } shake;

  struct Child {
    uint32_t slot;
    uint32_t generation;
    // Seconds from the sequence's start, with the tween's own delay already added.
    double start;
  };
  std::vector<Child> children;
  double lastInsertion = 0;
  double time = 0;

  // Back to a new tween's state; the children list keeps its room.
  void reset() {
    // Assigning a fresh Core would lose the slot number, which must keep matching the core's place
    // in slots_.
    uint32_t keepSlot = slot;
    std::vector<Child> keepChildren = std::move(children);
    keepChildren.clear();
    *this = Core();
    slot = keepSlot;
    children = std::move(keepChildren);
  }
};

// Holds releases back while callbacks may still be on the stack, so a core is
// never reused under a caller that is still looking at it.
class Tweens::Busy {
 public:
  explicit Busy(Tweens& t) : t_(t) { ++t_.busy_; }
  ~Busy() {
    // Guards nest, so an update, a completion and a callback can each hold one; the outermost to
    // close flushes the waiting releases.
    if (--t_.busy_ == 0) t_.flushReleases();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  Tweens& t_;
};

// ---------------------------------------------------------------- handles

namespace detail {

TweenHandle::TweenHandle(Tweens& lib, uint32_t slot, uint32_t generation)
    : lib_(&lib),
      libSlot_(lib.slot()),
      libGeneration_(lib.generation()),
      slot_(slot),
      generation_(generation) {}

Tweens* TweenHandle::lib() const {
  // The library is checked through its slot and generation first, so a handle that outlives it
  // does not touch the dead pointer.
  return lib_ && Object::alive(libSlot_, libGeneration_) ? lib_ : nullptr;
}

// Every handle operation starts by resolving the handle; a stale one (its
// tween ended, or the library gone) resolves to nulls and the call does nothing.
struct TweenHandle::Live {
  Tweens* lib = nullptr;
  Tweens::Core* core = nullptr;
  explicit operator bool() const { return core != nullptr; }
  Tweens::Core* operator->() const { return core; }
};

TweenHandle::Live TweenHandle::live() const {
  Tweens* l = lib();
  Tweens::Core* c = l ? l->resolve(slot_, generation_) : nullptr;
  return c ? Live{l, c} : Live{};
}

bool TweenHandle::active() const {
  return static_cast<bool>(live());
}

bool TweenHandle::playing() const {
  Live h = live();
  return h && h->begun;
}

void TweenHandle::complete() {
  if (Live h = live()) {
    // A callback run by completeCore() may kill this very core; the guard holds back its reset, so
    // the c.dead checks that follow still see it.
    Tweens::Busy busy(*h.lib);
    h.lib->guarded(*h.core, [&] { h.lib->completeCore(*h.core); });
  }
}

void TweenHandle::kill() {
  if (Live h = live()) h.lib->killCore(*h.core);
}

void TweenHandle::setRecyclableNow(bool recyclable) {
  if (Live h = live()) h->recyclable = recyclable;
}

void TweenHandle::setOnCompleteNow(std::function<void()> callback) {
  if (Live h = live()) h->onComplete = std::move(callback);
}

}  // namespace detail

bool Tween::inSequence() const {
  Live h = live();
  return h && h->parentSlot != kNoSlot;
}

float Tween::fullDuration() const {
  Live h = live();
  return h ? static_cast<float>(h.lib->fullDuration(*h.core)) : 0.0f;
}

Tween& Tween::setEase(Ease ease) {
  // Locked once the enclosing sequence has begun; a tween running on its own may still change its
  // curve midway, which shifts its value at the next update.
  if (Live h = live(); h && !h->locked) h->ease = ease;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (Live h = live(); h && !h->begun && !h->locked) {
    h->delay = std::max(0.0f, seconds);
    h->delayLeft = h->delay;
  }
  return *this;
}

Tween& Tween::setLoops(int count, LoopType type) {
  if (Live h = live(); h && !h->locked) {
    // 0 becomes one run, and any negative count is stored as -1 for endless.
    h->loops = count < 0 ? -1 : std::max(1, count);
    h->loopType = type;
  }
  return *this;
}

float Sequence::duration() const {
  Live h = live();
  return h ? static_cast<float>(h.lib->sequenceEnd(*h.core)) : 0.0f;
}

float Sequence::elapsed() const {
  Live h = live();
  return h ? static_cast<float>(h->time) : 0.0f;
}

// A tween joins only a sequence of its own library, and only while both live.
Sequence& Sequence::join(const Tween& tween) {
  Live s = live();
  Live t = tween.live();
  // Starts the tween together with the one placed last: if that one begins at 0.5 and this has a
  // delay of 0.2, it begins at 0.7. The order of the tests matters, as s and t may be empty.
  if (!s || !t || t.lib != s.lib || !s.lib->place(*s.core, *t.core, s->lastInsertion + t->delay)) {
    if (Tweens* l = lib()) l->report(LogLevel::Info, "Tweens: join refused");
  }
  return *this;
}

// Places the tween after the latest end among the children, not after the last one added: with
// runs of 0 to 3 and 0 to 1 it starts at 3.
Sequence& Sequence::append(const Tween& tween) {
  Live s = live();
  Live t = tween.live();
  if (!s || !t || t.lib != s.lib ||
      !s.lib->place(*s.core, *t.core, s.lib->sequenceEnd(*s.core) + t->delay)) {
    if (Tweens* l = lib()) l->report(LogLevel::Info, "Tweens: append refused");
  }
  return *this;
}

Sequence& Sequence::insert(float at, const Tween& tween) {
  Live s = live();
  Live t = tween.live();
  if (!s || !t || t.lib != s.lib ||
      !s.lib->place(*s.core, *t.core, std::max(0.0, static_cast<double>(at)) + t->delay)) {
    if (Tweens* l = lib()) l->report(LogLevel::Info, "Tweens: insert refused");
  }
  return *this;
}

// ---------------------------------------------------------------- library

Tweens::Tweens(Scene& scene) : scene_(scene) {
  scene_.addSystem(*this, SystemOrder::Tweens);
}

Tweens::~Tweens() {
  scene_.removeSystem(*this);
}

void Tweens::init(std::optional<bool> recycleAllByDefault, std::optional<bool> useSafeMode,
                  std::optional<TweenLogLevel> logLevel) {
  if (recycleAllByDefault) recycleAllByDefault_ = *recycleAllByDefault;
  if (useSafeMode) safeMode_ = *useSafeMode;
  if (logLevel) logLevel_ = *logLevel;
  report(LogLevel::Info, std::string("Tweens: started, recycling ") +
                             (recycleAllByDefault_ ? "on" : "off") + ", safe mode " +
                             (safeMode_ ? "on" : "off"));
}

void Tweens::reserve(size_t count) {
  slots_.reserve(count);
  running_.reserve(count);
  releases_.reserve(count);
  // Builds cores ahead of use, so acquire() finds one in the slot and allocates no new Core;
  // marking them recycled makes pooledCount() include them.
  while (slots_.size() < count) {
    const uint32_t i = slots_.addFree(TweenStorage);
    slots_[i].core = std::make_unique<Core>();
    slots_[i].core->slot = i;
    slots_[i].recycled = true;
  }
}

size_t Tweens::pooledCount() const {
  size_t n = 0;
  for (size_t pool : {TweenStorage, SequenceStorage}) {
    for (uint32_t i : slots_.freeSlots(pool)) n += slots_[i].core && slots_[i].recycled ? 1 : 0;
  }
  return n;
}

Tweens::Core* Tweens::resolve(uint32_t slot, uint32_t generation) const {
  if (!slots_.alive(slot, generation)) return nullptr;
  const Slot& s = slots_[slot];
  if (!s.used || !s.core || s.core->dead) return nullptr;
  return s.core.get();
}

Tweens::Core& Tweens::acquire(bool sequence) {
  const uint32_t i = slots_.acquire(sequence ? SequenceStorage : TweenStorage);
  Slot& s = slots_[i];
  if (!s.core) s.core = std::make_unique<Core>();
  s.used = true;
  Core& c = *s.core;
  c.slot = i;
  c.serial = serial_++;
  c.recyclable = recycleAllByDefault_;
  ++live_;
  running_.push_back({i, slots_.generation(i)});
  return c;
}

// Ends the core for handles at once but leaves its fields readable while a Busy guard is open.
// Children are not touched here; killCore() retires those.
void Tweens::retire(Core& c) {
  if (c.dead) return;
  c.dead = true;
  slots_.retire(c.slot);
  if (busy_ > 0) {
    releases_.push_back(c.slot);
  } else {
    release(c.slot);
  }
}

void Tweens::release(uint32_t slot) {
  Slot& s = slots_[slot];
  if (!s.used) return;
  s.used = false;
  // Read before reset(), which puts kind back to Property and would send a sequence's slot to the
  // tween storage.
  bool wasSequence = s.core->kind == Kind::Sequence;
  s.recycled = s.core->recyclable;
  s.core->reset();
  slots_.release(slot, wasSequence ? SequenceStorage : TweenStorage);
  --live_;
}

void Tweens::flushReleases() {
  // Releasing runs no callbacks, so nothing is added while this runs.
  for (uint32_t slot : releases_) release(slot);
  releases_.clear();
}

Tween Tweens::makeTween(Object& target, const TweenProperty* property, const Vector4& end,
                        float duration) {
  Core& c = acquire(false);
  c.kind = Kind::Property;
  c.target = &target;
  c.targetSlot = target.slot();
  c.targetGeneration = target.generation();
  c.property = property;
  c.end = end;
  // A NaN or infinite duration counts as 0, so the tween jumps to its end when first played.
  c.duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0;
  return Tween(*this, c.slot, slots_.generation(c.slot));
}

Tween Tweens::localScale(Transform& target, const Vector3& end, float duration) {
  return makeTween(target, &kLocalScale, Vector4(end, 0), duration);
}

Tween Tweens::localPosition(Transform& target, const Vector3& end, float duration, bool snapping) {
  Tween t = makeTween(target, &kLocalPosition, Vector4(end, 0), duration);
  resolve(t.slot_, t.generation_)->snapping = snapping;
  return t;
}

Tween Tweens::localRotation(Transform& target, const Vector3& endEulerDegrees, float duration) {
  return makeTween(target, &kLocalRotation, Vector4(endEulerDegrees, 0), duration);
}

Tween Tweens::localScale(RectTransform& target, const Vector3& end, float duration) {
  return makeTween(target, &kRectScale, Vector4(end, 0), duration);
}

Tween Tweens::localRotation(RectTransform& target, const Vector3& endEulerDegrees, float duration) {
  return makeTween(target, &kRectRotation, Vector4(endEulerDegrees, 0), duration);
}

Tween Tweens::anchoredPosition(RectTransform& target, const Vector2& end, float duration,
                               bool snapping) {
  Tween t = makeTween(target, &kAnchoredPosition, Vector4(end, 0, 0), duration);
  resolve(t.slot_, t.generation_)->snapping = snapping;
  return t;
}

Tween Tweens::color(Graphic& target, const Color& end, float duration) {
  return makeTween(target, &kColor, end, duration);
}

// Keeps the address of property, so the caller's object must outlive the tween.
Tween Tweens::to(Object& target, const TweenProperty& property, const Vector4& end, float duration,
                 bool snapping) {
  Tween t = makeTween(target, &property, end, duration);
  resolve(t.slot_, t.generation_)->snapping = snapping;
  return t;
}

Tween Tweens::shakePosition(Transform& target, float duration, const Vector3& strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
  Tween t = makeTween(target, &kShakePosition, Vector4(0), duration);
  Core& c = *resolve(t.slot_, t.generation_);
  c.kind = Kind::Shake;
  c.snapping = snapping;
  c.shake.strength = strength;
  c.shake.vibrato = std::max(0, vibrato);
  c.shake.randomness = std::clamp(randomness, 0.0f, 180.0f);
  c.shake.fadeOut = fadeOut;
  return t;
}

Sequence Tweens::sequence() {
  Core& c = acquire(true);
  c.kind = Kind::Sequence;
  return Sequence(*this, c.slot, slots_.generation(c.slot));
}

// ---------------------------------------------------------------- joining

bool Tweens::place(Core& s, Core& t, double at) {
  // Nothing is changed on refusal, so the tween goes on running by itself.
  if (s.dead || s.begun || s.kind != Kind::Sequence) return false;
  if (t.dead || t.kind == Kind::Sequence || t.parentSlot != kNoSlot) return false;
  t.parentSlot = s.slot;
  t.parentGeneration = slots_.generation(s.slot);
  // A tween that already ran on its own starts over inside the sequence.
  t.begun = false;
  t.started = false;
  t.position = 0;
  // The callers have added the delay to `at`, so none is left to count.
  t.delayLeft = 0;
  Core::Child child{t.slot, slots_.generation(t.slot), at};
  // upper_bound puts a tween behind those with the same start, so ties play in the order they were
  // added.
  auto pos = std::upper_bound(s.children.begin(), s.children.end(), at,
                              [](double v, const Core::Child& c) { return v < c.start; });
  s.children.insert(pos, child);
  s.lastInsertion = at;
  return true;
}

double Tweens::fullDuration(const Core& c) const {
  if (c.kind == Kind::Sequence) return sequenceEnd(c);
  if (c.duration <= 0) return 0;
  if (c.kind == Kind::Shake) return c.duration;
  if (c.loops < 0) return kInfinity;
  return c.duration * c.loops;
}

double Tweens::sequenceEnd(const Core& s) const {
  double end = 0;
  for (const Core::Child& ch : s.children) {
    // Killed or finished children no longer resolve and stop counting, so the end can move
    // earlier.
    if (const Core* c = resolve(ch.slot, ch.generation)) {
      end = std::max(end, ch.start + fullDuration(*c));
    }
  }
  return end;
}

// ---------------------------------------------------------------- stepping

void Tweens::update(float deltaTime) {
  if (updating_) {
    CORN_MISUSE("Tweens: update inside an update");
    report(LogLevel::Error, "Tweens: update called from inside an update; ignored");
    return;
  }
  struct Updating {
    bool& flag;
    explicit Updating(bool& f) : flag(f) { flag = true; }
    ~Updating() { flag = false; }  // also when an exception leaves the update
  } updating(updating_);
  // A NaN, infinite or negative step counts as 0: the tweens are visited but do not move on.
  double dt = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0;
  {
    Busy busy(*this);
    const size_t n = running_.size();  // tweens made by callbacks wait for the next update
    for (size_t k = 0; k < n; ++k) {
      // Indexed rather than iterated, since callbacks may add tweens and so reallocate running_.
      Core* c = resolve(running_[k]);
      if (!c || c->parentSlot != kNoSlot) continue;
      guarded(*c, [&] { advance(*c, dt); });
    }
    size_t out = 0;
    for (const Entry& e : running_) {
      const Core* c = resolve(e);
      if (c && c->parentSlot == kNoSlot) running_[out++] = e;
    }
    running_.resize(out);
  }
}

void Tweens::advance(Core& c, double dt) {
  // The first update counts as time 0, so a long frame before it does not skip into the run.
  if (!c.begun) {
    c.begun = true;
    dt = 0;
    if (c.kind == Kind::Sequence) {
      for (const Core::Child& ch : c.children) {
        if (Core* t = resolve(ch.slot, ch.generation)) t->locked = true;
      }
    }
  }
  if (c.kind == Kind::Sequence) {
    advanceSequence(c, dt);
    return;
  }
  if (c.delayLeft > 0) {
    if (dt + kTimeSlack < c.delayLeft) {
      c.delayLeft -= dt;
      return;
    }
    // With 0.03 left and a step of 0.1, the remaining 0.07 goes into the run.
    dt = std::max(0.0, dt - c.delayLeft);
    c.delayLeft = 0;
  }
  seek(c, c.position + dt);
}

void Tweens::advanceSequence(Core& s, double dt) {
  s.time += dt;
  bool pending = false;
  // Joins are refused once the sequence has begun, so the list is fixed here.
  for (size_t i = 0; i < s.children.size(); ++i) {
    const Core::Child ch = s.children[i];
    Core* c = resolve(ch.slot, ch.generation);
    if (!c) continue;
    if (s.time + kTimeSlack < ch.start) {
      pending = true;
      continue;
    }
    c->begun = true;
    // The position comes from the sequence's clock rather than from added steps, so a child
    // reached late catches up: clock 1.2 and start 1.0 give 0.2.
    guarded(*c, [&] { seek(*c, std::max(0.0, s.time - ch.start)); });
    if (s.dead) return;  // a callback ended the sequence
    if (resolve(ch.slot, ch.generation)) pending = true;
  }
  // Nothing waiting or running is left, so the sequence ends; an empty one ends on its first
  // update.
  if (!pending) finish(s);
}

void Tweens::seek(Core& c, double position) {
  if (!targetAlive(c)) {
    targetLost(c);
    return;
  }
  // Read this late so that changes made to the target during the delay are taken as the start.
  if (!c.started) begin(c);
  double full = fullDuration(c);
  // With a run of 1 second, position 0.9999995 counts as the end. A duration of 0 ends here too,
  // which keeps applyAt() from dividing by 0.
  if (position + kTimeSlack >= full) {
    c.position = full;
    applyEnd(c, c.loops < 0 ? 1 : c.loops);
    finish(c);
    return;
  }
  c.position = position;
  applyAt(c, position);
}

void Tweens::begin(Core& c) {
  c.started = true;
  c.from = c.property->get(*c.target);
  c.change = c.end - c.from;
  if (c.kind != Kind::Shake) return;
  Core::ShakeState& k = c.shake;
  // vibrato is points per second: 10 over 0.5 seconds gives 5. Two is the least that can go out
  // and return.
  k.points = std::max(2, static_cast<int>(std::lround(k.vibrato * c.duration)));
  k.random = static_cast<uint32_t>(Random::range(1, INT_MAX));
  k.direction = randomDirection(k.random);
  k.segment = 0;
  k.a = Vector3(0);
  k.b = k.direction * k.strength;
}

void Tweens::applyAt(Core& c, double position) {
  Vector4 value{0};
  if (c.kind == Kind::Shake) {
    Core::ShakeState& k = c.shake;
    double segLength = c.duration / k.points;
    // Five points over 1 second make segments of 0.2, so position 0.5 falls in segment 2, halfway
    // along.
    int segment = std::min(k.points - 1, static_cast<int>(position / segLength));
    // Steps through segments a long frame skipped, so the path does not depend on the frame rate.
    // There is no way back, so position must not decrease between calls.
    while (k.segment < segment) {
      ++k.segment;
      k.a = k.b;
      int point = k.segment + 1;  // the point this segment runs to
      if (point >= k.points) {
        k.b = Vector3(0);
        continue;
      }
      // Turn the reverse of the last direction by up to `randomness` degrees
      // about an axis across it, so the shake swings back and forth.
      Vector3 back = -k.direction;
      Vector3 axis = glm::cross(back, randomDirection(k.random));
      // A random direction parallel to `back` gives no axis; Z is tried next, and X when `back`
      // lies along Z itself.
      if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(back, Vector3(0, 0, 1));
      if (glm::dot(axis, axis) < 1e-8f) axis = Vector3(1, 0, 0);
      float turn = (nextUnit(k.random) * 2.0f - 1.0f) * k.randomness;
      k.direction = glm::normalize(angleAxis(turn, axis) * back);
      // With 5 points the sizes run 1, 0.75, 0.5, 0.25 and then 0 at the close; the first was set
      // in begin().
      float size = k.fadeOut
                       ? static_cast<float>(k.points - point) / static_cast<float>(k.points - 1)
                       : 1.0f;
      k.b = k.direction * k.strength * size;
    }
    float f = static_cast<float>(position / segLength - k.segment);
    value = c.from + Vector4(glm::mix(k.a, k.b, std::clamp(f, 0.0f, 1.0f)), 0);
  } else {
    // With a duration of 2, position 3.5 is 1.75 cycles: cycle 1 at 0.75. Yoyo plays odd cycles
    // backward and reads the curve at 0.25; Incremental adds one whole change on top.
    double cycles = position / c.duration;
    double cycle = std::floor(cycles);
    float frac = static_cast<float>(cycles - cycle);
    bool backward = c.loopType == LoopType::Yoyo && static_cast<int64_t>(cycle) % 2 == 1;
    float eased = evaluateEase(c.ease, backward ? 1.0f - frac : frac);
    float steps = c.loopType == LoopType::Incremental ? static_cast<float>(cycle) : 0.0f;
    value = c.from + c.change * (steps + eased);
  }
  c.property->set(*c.target, c.snapping ? snap(value) : value);
}

// Writes the exact final value instead of an eased one. Two Yoyo cycles end back at the start;
// three Incremental ones from 0 with a change of 10 end at 30.
void Tweens::applyEnd(Core& c, int cycles) {
  Vector4 value = c.end;
  if (c.kind == Kind::Shake) {
    value = c.from;
  } else if (c.loopType == LoopType::Yoyo) {
    value = cycles % 2 == 1 ? c.end : c.from;
  } else if (c.loopType == LoopType::Incremental) {
    value = c.from + c.change * static_cast<float>(cycles);
  }
  c.property->set(*c.target, c.snapping ? snap(value) : value);
}

// ---------------------------------------------------------------- ending

void Tweens::finish(Core& c) {
  if (c.dead) return;
  // Moved out first and the core retired before the call, so the callback finds its own tween
  // already ended, and killing it there does nothing.
  std::function<void()> callback = std::move(c.onComplete);
  c.onComplete = nullptr;
  Busy busy(*this);
  retire(c);
  if (callback) guarded(c, callback);
}

void Tweens::completeCore(Core& c) {
  if (c.dead) return;
  if (c.kind == Kind::Sequence) {
    c.begun = true;  // takes no more tweens while its own are completing
    for (size_t i = 0; i < c.children.size(); ++i) {
      const Core::Child ch = c.children[i];
      Core* t = resolve(ch.slot, ch.generation);
      if (!t) continue;
      t->begun = true;
      guarded(*t, [&] { completeCore(*t); });
      if (c.dead) return;
    }
    finish(c);
    return;
  }
  if (!targetAlive(c)) {
    targetLost(c);
    return;
  }
  // Needed even here, since Yoyo, Incremental and shake ends are computed from the start value.
  if (!c.started) begin(c);
  int cycles = c.loops;
  // With a duration of 2 and position 5, an endless tween completes as 3 cycles.
  if (c.loops < 0) {
    // Endless: the end of the loop it is in.
    cycles = c.duration > 0 ? static_cast<int>(std::floor(c.position / c.duration)) + 1 : 1;
  }
  applyEnd(c, cycles);
  finish(c);
}

// onComplete is not called, neither for the core nor for the children that end with it.
void Tweens::killCore(Core& c) {
  if (c.dead) return;
  Busy busy(*this);
  if (c.kind == Kind::Sequence) {
    for (const Core::Child& ch : c.children) {
      if (Core* t = resolve(ch.slot, ch.generation)) retire(*t);
    }
  }
  retire(c);
}

// Sequences have no target of their own and are passed over; their matching children end, and the
// sequence goes on with the rest. No callbacks run.
int Tweens::kill(const Object& target) {
  Busy busy(*this);
  int n = 0;
  for (Slot& s : slots_) {
    Core* c = s.used ? s.core.get() : nullptr;
    if (!c || c->dead || c->kind == Kind::Sequence) continue;
    if (c->targetSlot != target.slot() || c->targetGeneration != target.generation()) continue;
    retire(*c);
    ++n;
  }
  return n;
}

int Tweens::complete(const Object& target) {
  Busy busy(*this);
  // Collected first because callbacks may create or end tweens while the slots are being walked.
  std::vector<Entry> found;
  for (Slot& s : slots_) {
    Core* c = s.used ? s.core.get() : nullptr;
    if (!c || c->dead || c->kind == Kind::Sequence) continue;
    if (c->targetSlot != target.slot() || c->targetGeneration != target.generation()) continue;
    found.push_back({c->slot, slots_.generation(c->slot)});
  }
  std::sort(found.begin(), found.end(), [this](const Entry& a, const Entry& b) {
    return slots_[a.slot].core->serial < slots_[b.slot].core->serial;
  });
  int n = 0;
  for (const Entry& e : found) {
    // An earlier completion's callback may have ended this one.
    if (Core* c = resolve(e)) {
      c->begun = true;
      guarded(*c, [&] { completeCore(*c); });
      ++n;
    }
  }
  return n;
}

void Tweens::killAll() {
  Busy busy(*this);
  for (Slot& s : slots_) {
    if (s.used && s.core && !s.core->dead) retire(*s.core);
  }
}

// ------------------------------------------------ destroyed targets, safe mode

bool Tweens::targetAlive(const Core& c) const {
  return c.target && Object::alive(c.targetSlot, c.targetGeneration);
}

// Kills instead of finishing, so onComplete is not called. property must be set, which holds
// because sequences do not get here.
void Tweens::targetLost(Core& c) {
  report(LogLevel::Warning, std::string("Tweens: the target of a ") + c.property->name +
                                " tween was destroyed; the tween was killed");
  killCore(c);
}

template <class F>
void Tweens::guarded(Core& c, F&& f) {
  // Without safe mode an exception goes on to the caller; with it, the failing tween is logged and
  // killed, and the others continue.
  if (!safeMode_) {
    f();
    return;
  }
  try {
    f();
  } catch (const std::exception& e) {
    report(LogLevel::Error, std::string("Tweens: a ") +
                                (c.kind == Kind::Sequence ? "sequence" : c.property->name) +
                                " tween failed while updating (" + e.what() + "); it was killed");
    killCore(c);
  } catch (...) {
    report(LogLevel::Error, std::string("Tweens: a ") +
                                (c.kind == Kind::Sequence ? "sequence" : c.property->name) +
                                " tween failed while updating; it was killed");
    killCore(c);
  }
}

void Tweens::report(LogLevel level, std::string_view text) const {
  switch (logLevel_) {
    case TweenLogLevel::Verbose:
      break;
    case TweenLogLevel::Default:
      if (level == LogLevel::Info) return;
      break;
    case TweenLogLevel::ErrorsOnly:
      if (level != LogLevel::Error) return;
      break;
  }
  Log::write(level, text);
}

}  // namespace Platform
