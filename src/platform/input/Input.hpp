// Input: the scene's keyboard, mouse and touch state, frame by frame. The host
// (desktop window, Android activity, headless driver, tests) feeds raw events
// whenever they arrive; the input phase of the next frame turns them into the
// state that game code and the event system read for the whole frame:
// held, pressed this frame, released this frame, positions.
//
// Positions are screen pixels, origin bottom-left (see Screen.hpp).
//
// Every pointer and key changes state at most once per frame: a press and
// its release fed between the same two frames are seen in two frames (the
// press in the first, the release in the next), so a quick tap is never lost
// and a "pressed this frame" is always followed by a "released" one.
//
// Pointers: each touch is one, with the host's finger id (0 or more); the
// mouse buttons are pointers -1 (left), -2 (right) and -3 (middle). A touch
// stays in the list for the frame in which it ends, then leaves it.
//
// The primary pointer is the first touch (the one down the longest, including
// one that ends this frame) or, with no touch, the left mouse button.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"
#include "platform/input/Key.hpp"

namespace Platform {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct PointerState {
  int id = 0;  // finger id, or -1 - mouse button
  Vector2 position{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};     // movement this frame
  bool pressed = false;    // went down this frame
  bool released = false;   // went up this frame (or was cancelled)
  bool held = false;       // down now
  bool cancelled = false;  // taken away by the system, not lifted by the user
  bool isTouch() const { return id >= 0; }
  MouseButton button() const {
    return id >= 0 ? MouseButton::Left : static_cast<MouseButton>(-1 - id);
  }
};

// One pointer event as the host fed it, for tools that record a run's input
// (a replay feeds the same events back in the same frames).
struct PointerFeed {
  enum class Kind { Down, Move, Up, Cancel, ReleaseAll };
  Kind kind = Kind::Down;
  int id = 0;  // finger id, or -1 - mouse button (unused for ReleaseAll)
  Vector2 position{0, 0};
};

class Input : public SceneService, public SceneSystem {
 public:
  static constexpr int MouseLeftId = -1;
  static constexpr int MouseRightId = -2;
  static constexpr int MouseMiddleId = -3;

  explicit Input(Scene& scene);
  ~Input() override;

  // ---- The host's feed: call any time between frames. ----
  void touchBegan(int id, const Vector2& position);
  void touchMoved(int id, const Vector2& position);
  void touchEnded(int id, const Vector2& position);
  // The system took the touch away (an incoming call, a gesture).
  void touchCancelled(int id);
  void mouseButtonDown(MouseButton button, const Vector2& position);
  void mouseButtonUp(MouseButton button, const Vector2& position);
  void mouseMoved(const Vector2& position);
  void keyDown(Key key);
  void keyUp(Key key);
  // Text typed, UTF-8 (keyboard or on-screen keyboard).
  void textEntered(std::string_view utf8);
  // Lifts every key, button and touch: the app lost focus or went to the background.
  void releaseAll();

  // Sees every pointer event as it is fed (touches, mouse buttons and moves,
  // release-all), before any frame turns it into state; empty to stop.
  void setPointerFeedObserver(std::function<void(const PointerFeed&)> observer) {
    pointerObserver_ = std::move(observer);
  }

  // Whether a text field has the focus; hosts show an on-screen keyboard or
  // start text events while it is set.
  bool textInputWanted() const { return textInputWanted_; }
  void setTextInputWanted(bool wanted) { textInputWanted_ = wanted; }

  // ---- This frame's state. ----
  // Touches first (in the order they went down), then the mouse buttons that
  // are down or went up this frame.
  const std::vector<PointerState>& pointers() const { return pointers_; }
  // The pointer with this id this frame, or null.
  const PointerState* pointer(int id) const;
  int touchCount() const { return touchCount_; }
  // Touch `index` (0 .. touchCount() - 1); out of range: an error line and a
  // pointer that is not down.
  const PointerState& touch(int index) const;

  bool primaryPressed() const { return primary_.pressed; }
  bool primaryReleased() const { return primary_.released; }
  bool primaryHeld() const { return primary_.held; }
  // The primary pointer's position, or where it was last seen.
  Vector2 primaryPosition() const { return primary_.position; }
  const PointerState& primary() const { return primary_; }

  bool mouseHeld(MouseButton button) const;
  bool mousePressed(MouseButton button) const;
  bool mouseReleased(MouseButton button) const;
  Vector2 mousePosition() const { return mousePosition_; }

  bool keyHeld(Key key) const;
  bool keyPressed(Key key) const;
  bool keyReleased(Key key) const;
  // Any key, mouse button or touch is down.
  bool anyHeld() const;
  // Text typed this frame, UTF-8.
  const std::string& typedText() const { return typedText_; }

  // Turns the fed events into this frame's state (the input phase does it).
  void inputPhase() override;

 private:
  enum class Kind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text, ReleaseAll };
  struct Raw {
    Kind kind;
    int id = 0;  // pointer id, or key code
    Vector2 position{0, 0};
    std::string text;
    uint64_t order = 0;  // when it was fed; events keep this order across frames
  };
  // The events of one pointer or key that wait for a later frame, oldest
  // first from `head`. Each frame takes from the front of each backlog what
  // the frame can take, so a long backlog costs only what is applied, never
  // a walk over everything that waits.
  struct Backlog {
    bool key = false;
    int id = 0;
    std::vector<Raw> events;
    size_t head = 0;
    bool empty() const { return head == events.size(); }
  };

  void queue(Raw raw);
  // Applies one event, or moves it to the next frame when its pointer or key
  // already changed state this frame (and then every later event of theirs).
  void apply(const Raw& raw);
  void applyPointer(const Raw& raw);
  void applyKey(const Raw& raw);
  void defer(const Raw& raw, std::vector<int>& deferredIds);
  Backlog& backlogFor(bool key, int id);
  void applyBacklogs();
  PointerState* find(int id);
  void rebuildPointers();

  Scene& scene_;
  std::vector<Raw> pending_;
  std::vector<Backlog> backlogs_;  // empty ones are kept for reuse
  uint64_t fed_ = 0;               // events fed so far, for Raw::order
  Backlog* applying_ = nullptr;    // the backlog whose front is being applied
  bool deferredFront_ = false;     // ... and it had to wait again
  std::vector<int> deferredPointers_;
  std::vector<int> deferredKeys_;
  std::vector<PointerState> touches_;
  PointerState mouse_[3];
  std::vector<PointerState> pointers_;
  int touchCount_ = 0;
  PointerState primary_;
  Vector2 mousePosition_{0, 0};
  Vector2 lastPrimaryPosition_{0, 0};
  std::vector<int> keysHeld_;
  std::vector<int> keysPressed_;
  std::vector<int> keysReleased_;
  std::string typedText_;
  bool textInputWanted_ = false;
  std::function<void(const PointerFeed&)> pointerObserver_;
};

}  // namespace Platform
