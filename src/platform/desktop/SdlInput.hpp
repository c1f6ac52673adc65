// Turns SDL's events into the runtime's input feed: the mouse buttons as the
// mouse pointers (the left one is the primary pointer when no finger is
// down), touch fingers as touches (several at once, each with a small id that
// is reused once its finger lifts), keys and typed text, and focus loss as
// "release everything". Positions become screen pixels with the origin at the
// bottom-left corner: window points are scaled by the high-DPI ratio and y is
// flipped.
//
// The host asks it whether an event means "quit" (window closed, Escape).
#pragma once

#include <array>
#include <cstdint>

#include "platform/Math.hpp"
#include "platform/input/Input.hpp"

union SDL_Event;

namespace Platform::Desktop {

class SdlInput {
 public:
  static constexpr int maxTouches = 10;

  explicit SdlInput(Input& input) : input_(input) {}

  // The window in points and what is drawn in pixels; events are mapped with
  // the latest values.
  void setViewport(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Feeds one event. Returns true when it asks the game to quit.
  bool handle(const SDL_Event& event);

  // The key an SDL key code stands for; Key::None for keys the game does not name.
  static Key mapKey(int32_t sdlKeycode);
  Vector2 windowToScreen(float x, float y) const;
  int activeTouches() const;

 private:
  // A finger's small id for its SDL identity; -1 when all are taken (the
  // finger is ignored) or, when `add` is false, when it is not known.
  int fingerSlot(int64_t touchDevice, int64_t finger, bool add);

  struct Finger {
    int64_t device = 0;
    int64_t finger = 0;
    bool used = false;
  };

  Input& input_;
  int windowWidth_ = 1, windowHeight_ = 1;
  int pixelWidth_ = 1, pixelHeight_ = 1;
  std::array<Finger, maxTouches> fingers_{};
};

}  // namespace Platform::Desktop
