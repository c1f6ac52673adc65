// The tween library: a scene service that animates transforms (and interface
// elements) toward end values over time, alone or placed in sequences. Game
// code reaches it through scene.service<Platform::Tweens>(); the scene steps
// it once per frame in the late phase with the frame's scaled time.
//
// Sections: settings; making tweens; sequences and the join rule; stepping;
// completing and killing; destroyed targets and safe mode; recycling.
//
// Settings. init() takes three optional settings; an omitted one keeps its
// value. Until init runs: recycling off, safe mode on, Default log level.
// Default logs warnings and errors, Verbose adds information lines (refused
// joins, start-up), ErrorsOnly keeps the errors.
//
// Making tweens. Each maker returns a handle to a new tween that plays by
// itself unless a sequence takes it before the library's next update. The
// object passed is the tween's target (what kill(target) matches). Its start
// value is read when it starts running, after its delay, so whatever sets the
// value during the delay (a start colour, a reset) is where it starts from.
// Settings are made on the handle: setEase, setDelay, setLoops.
//   - rotations tween the Euler angles themselves, read in 0..360 at the start
//     and toward the end angles as given, so 450 makes a turn and a quarter;
//   - loops: a count (negative: endless; 0 and 1: once) and a type. Restart
//     replays from the start value, Yoyo plays back and forth, Incremental
//     moves the whole change on by one more step each loop;
//   - a zero (or negative) duration sets the end value at the tween's start.
//
// Sequences and the join rule. A sequence takes tweens while it is alive and
// has not started; a tween can be taken while it is alive and in no sequence
// (one that already ran on its own restarts inside the sequence). Otherwise
// the call does nothing. Placement, in sequence time:
//   join(t)        at the last insertion time + t's delay
//   append(t)      at the sequence's current end + t's delay
//   insert(at, t)  at `at` + t's delay
// and in each case that placement becomes the last insertion time. A tween's
// delay is read when it is placed; inside the sequence it waits no more. A
// sequence starts at the library's first update after it was made and ends
// when its last tween has ended; one holding nothing then ends at once.
// Endless loops inside a sequence make the sequence endless.
//
// Stepping. A tween or sequence counts its time from the first update after
// it was made (that update advances it by zero). Each update hands the frame
// time to the delay first and the rest to the run; a sequence hands its time
// to its tweens in placement order, so one long frame plays a whole chain and
// every tween it passes ends on its exact end value, in order. Tweens made
// during an update (from a callback) wait for the next one.
//
// Completing and killing. complete() jumps to the end state (a sequence: each
// of its tweens, in placement order) and calls the completion callbacks;
// an endless tween ends at the end of its current loop. kill() stops where
// it is, with no callback. kill(target) and complete(target) act on every
// tween of that target, including those inside sequences (the sequence plays
// on without them). Once finished or killed a handle reads inactive and its
// calls do nothing, also from inside the tween's own completion callback.
//
// Destroyed targets and safe mode. Targets are held weakly: a tween whose
// target was destroyed is killed when it next runs, with one warning line,
// in any mode. Safe mode also catches an exception thrown while a tween
// updates (its callback, a custom property), logs one error line and kills
// that tween only; without it the exception reaches the caller of update.
//
// Recycling. With recycling on (all tweens by default, or per tween), a
// finished or killed tween's storage is kept and reused for the next tween,
// so steady play allocates nothing; reserve() makes the room up front.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Math.hpp"
#include "platform/Object.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"
#include "platform/SlotTable.hpp"
#include "platform/tween/Ease.hpp"

namespace Platform {

class Graphic;
class RectTransform;
class Transform;
class Tweens;

enum class LoopType : uint8_t { Restart, Yoyo, Incremental };
inline constexpr EnumName<LoopType> kLoopTypeNames[]{{LoopType::Restart, "Restart"},
                                                     {LoopType::Yoyo, "Yoyo"},
                                                     {LoopType::Incremental, "Incremental"}};
constexpr std::span<const EnumName<LoopType>> enumNames(LoopType) {
  return kLoopTypeNames;
}

enum class TweenLogLevel : uint8_t { Default, Verbose, ErrorsOnly };

// How a tween reads and writes what it animates, four floats wide so that one
// shape serves positions, scales, Euler angles and colours. `get` and `set`
// receive the tween's target and must accept that object's type.
struct TweenProperty {
  const char* name;
  Vector4 (*get)(Object& target);
  void (*set)(Object& target, const Vector4& value);
};

namespace detail {
// What a tween or sequence handle holds: the library, checked for life before
// use, and the slot with its generation inside it. The operations both kinds
// of handle share live here; a stale handle reads inactive and ignores them.
class TweenHandle {
 public:
  // Neither finished nor killed.
  bool active() const;
  // Counting time: seen by an update (or, for a tween, reached by its sequence).
  bool playing() const;
  // Jumps to the end (completion callbacks run), then ends.
  void complete();
  void kill();

 protected:
  TweenHandle() = default;
  TweenHandle(Tweens& lib, uint32_t slot, uint32_t generation);
  // The library, or null once it is gone.
  Tweens* lib() const;
  // The library and the handle's live entry in it; both null when stale.
  struct Live;
  Live live() const;
  void setRecyclableNow(bool recyclable);
  void setOnCompleteNow(std::function<void()> callback);

  Tweens* lib_ = nullptr;
  uint32_t libSlot_ = 0;
  uint32_t libGeneration_ = 0;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// The setters both handles share, returning the handle itself for chaining.
template <class Self>
class ChainedTweenHandle : public TweenHandle {
 public:
  Self& setRecyclable(bool recyclable) {
    setRecyclableNow(recyclable);
    return static_cast<Self&>(*this);
  }
  Self& onComplete(std::function<void()> callback) {
    setOnCompleteNow(std::move(callback));
    return static_cast<Self&>(*this);
  }

 protected:
  using TweenHandle::TweenHandle;
};
}  // namespace detail

// Handle to one tween. Default-constructed or stale handles read inactive and
// ignore every call.
class Tween : public detail::ChainedTweenHandle<Tween> {
 public:
  Tween() = default;

  bool inSequence() const;
  // The run's length with its loops (infinite when endless), delay excluded.
  float fullDuration() const;

  Tween& setEase(Ease ease);
  // Before the tween starts counting; later calls are ignored.
  Tween& setDelay(float seconds);
  Tween& setLoops(int count, LoopType type = LoopType::Restart);

 private:
  friend class Tweens;
  friend class Sequence;
  Tween(Tweens& lib, uint32_t slot, uint32_t generation)
      : ChainedTweenHandle(lib, slot, generation) {}
};

// Handle to one sequence; see the join rule above.
class Sequence : public detail::ChainedTweenHandle<Sequence> {
 public:
  Sequence() = default;

  // End of its last tween in sequence time (infinite with an endless tween).
  float duration() const;
  // Sequence time played so far.
  float elapsed() const;

  Sequence& join(const Tween& tween);
  Sequence& append(const Tween& tween);
  Sequence& insert(float at, const Tween& tween);

 private:
  friend class Tweens;
  Sequence(Tweens& lib, uint32_t slot, uint32_t generation)
      : ChainedTweenHandle(lib, slot, generation) {}
};

class Tweens final : public SceneService, public SceneSystem, public Object {
 public:
  explicit Tweens(Scene& scene);
  ~Tweens() override;
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // Start-up settings; see the header comment.
  void init(std::optional<bool> recycleAllByDefault = {}, std::optional<bool> useSafeMode = {},
            std::optional<TweenLogLevel> logLevel = {});
  bool recycleAllByDefault() const { return recycleAllByDefault_; }
  bool safeMode() const { return safeMode_; }
  TweenLogLevel logLevel() const { return logLevel_; }
  // Room for this many live tweens and sequences, kept for reuse.
  void reserve(size_t count);

  Tween localScale(Transform& target, const Vector3& end, float duration);
  Tween localPosition(Transform& target, const Vector3& end, float duration, bool snapping = false);
  // End angles in degrees, used as given (see the header comment).
  Tween localRotation(Transform& target, const Vector3& endEulerDegrees, float duration);
  // Shakes the local position about where it is when the shake starts and
  // ends back there. `vibrato` is the number of shake points per second (at
  // least two in all); each point lies `strength` away (per axis) in a
  // direction turned from the reverse of the previous one by up to
  // `randomness` degrees; `fadeOut` shrinks the points toward the end;
  // `snapping` rounds the position to whole units. Ease and loops do not
  // apply to a shake.
  Tween shakePosition(Transform& target, float duration, const Vector3& strength, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
  // Interface elements: the UI rectangle is the target; scale and rotation
  // act on its object's transform, movement on its anchored position.
  Tween localScale(RectTransform& target, const Vector3& end, float duration);
  Tween localRotation(RectTransform& target, const Vector3& endEulerDegrees, float duration);
  Tween anchoredPosition(RectTransform& target, const Vector2& end, float duration,
                         bool snapping = false);
  // The graphic's (an image's, a label's) own colour, alpha included.
  Tween color(Graphic& target, const Color& end, float duration);
  // A tween of any property of `target` (see TweenProperty).
  Tween to(Object& target, const TweenProperty& property, const Vector4& end, float duration,
           bool snapping = false);

  Sequence sequence();

  // Stops every tween of `target` where it is; returns how many.
  int kill(const Object& target);
  // Jumps every tween of `target` to its end, in the order they were made.
  int complete(const Object& target);
  void killAll();

  // One step of `deltaTime` scaled seconds; the scene calls it in latePhase.
  void update(float deltaTime);
  void latePhase(float deltaTime) override { update(deltaTime); }

  // Live tweens and sequences (those inside sequences included).
  size_t liveCount() const { return live_; }
  // Storage kept for reuse.
  size_t pooledCount() const;

 private:
  friend class Tween;
  friend class Sequence;
  friend class detail::TweenHandle;
  struct Core;
  struct Slot {
    std::unique_ptr<Core> core;
    bool used = false;
  };
  // Free slots are pooled by what their storage last held, so that a
  // sequence gets back storage whose list of tweens already has room.
  enum Pool : size_t { TweenStorage = 0, SequenceStorage = 1 };
  struct Entry {
    uint32_t slot;
    uint32_t generation;
  };
  class Busy;

  Core* resolve(uint32_t slot, uint32_t generation) const;
  Core* resolve(const Entry& e) const { return resolve(e.slot, e.generation); }
  Core& acquire(bool sequence);
  Tween makeTween(Object& target, const TweenProperty* property, const Vector4& end,
                  float duration);
  void retire(Core& c);
  void release(uint32_t slot);
  void flushReleases();

  void advance(Core& c, double dt);
  void advanceSequence(Core& s, double dt);
  void seek(Core& c, double position);
  void begin(Core& c);
  void applyAt(Core& c, double position);
  void applyEnd(Core& c, int cycles);
  void completeCore(Core& c);
  void killCore(Core& c);
  void finish(Core& c);
  bool targetAlive(const Core& c) const;
  void targetLost(Core& c);
  bool place(Core& s, Core& t, double at);
  double fullDuration(const Core& c) const;
  double sequenceEnd(const Core& s) const;
  template <class F>
  void guarded(Core& c, F&& f);
  void report(LogLevel level, std::string_view text) const;

  Scene& scene_;
  SlotTable<Slot, 2> slots_;
  std::vector<Entry> running_;  // top-level tweens and sequences, in the order made
  std::vector<uint32_t> releases_;
  size_t live_ = 0;
  uint64_t serial_ = 0;
  int busy_ = 0;
  bool updating_ = false;
  bool recycleAllByDefault_ = false;
  bool safeMode_ = true;
  TweenLogLevel logLevel_ = TweenLogLevel::Default;
};

}  // namespace Platform
