// EventSystem: turns the frame's pointers into pointer events on the
// interface. It runs in the input phase, after the input service has read
// the frame, and delivers through the components' call points:
//
//   press    the interface raycast at the press finds the top-most graphic;
//            from its object upwards, the first object with an enabled
//            pointer-down receiver takes the press (or, when there is none,
//            the first with a pointer-click receiver). Every enabled
//            pointer-down receiver on that object gets onPointerDown.
//   release  every enabled pointer-up receiver on the object that took the
//            press gets onPointerUp, wherever the pointer is now; then, if
//            the first click-receiving object at or above the top-most hit
//            under the release is the one found at the press, its enabled
//            pointer-click receivers get onPointerClick. A touch the system
//            cancelled gets its onPointerUp but no click.
//
// Each pointer (each finger, each mouse button) is routed on its own, so two
// fingers make two independent presses. A press that began before the event
// system existed is not routed. Nothing is delivered for a graphic that is
// not a raycast target, is under a disabled canvas or under a UI group that
// lets the pointer through; a graphic on top that takes the pointer but
// receives nothing still hides what lies beneath it.
//
// Made with the first canvas.
#pragma once

#include <vector>

#include "platform/Event.hpp"
#include "platform/Scene.hpp"
#include "platform/SceneSystem.hpp"
#include "platform/ui/PointerEventData.hpp"

namespace Platform {

class CanvasSystem;
class Input;

class EventSystem : public SceneService, public SceneSystem {
 public:
  // After the input service has read the frame.
  static constexpr int InputOrder = SystemOrder::Input + 10;

  explicit EventSystem(Scene& scene);
  ~EventSystem() override;

  // The current scene's event system (made on first use), or null without a scene.
  static EventSystem* current();

  // Every graphic that takes the pointer at `data.position`, top-most first;
  // `out` is cleared first.
  void raycastAll(const PointerEventData& data, std::vector<RaycastResult>& out) const;
  // Whether the primary pointer is over a graphic that takes the pointer.
  bool isPrimaryPointerOverInterface() const;
  // The event of a pointer that is down and was routed, or null.
  const PointerEventData* pressData(int pointerId) const;

  // Raised after each press has been delivered, with its event (fields lose
  // their focus on a press elsewhere).
  Event<const PointerEventData&> onPress;

  void inputPhase() override;

 private:
  struct Held {
    bool active = false;
    PointerEventData data;
  };

  void press(const PointerState& pointer);
  void move(const PointerState& pointer);
  void release(const PointerState& pointer);
  Held* held(int pointerId);
  RaycastResult topHit(const Vector2& position);

  Scene& scene_;
  Input& input_;
  CanvasSystem& canvas_;
  std::vector<Held> held_;
  std::vector<RaycastResult> hits_;
};

}  // namespace Platform
