// What a pointer event tells its receiver: which pointer, where it is and
// where it went down, what lay under it, and which objects took the press.
// The event system keeps one per pointer while it is down and hands it to
// onPointerDown, onPointerUp and onPointerClick; game code may also make one
// to raycast at a point (EventSystem::raycastAll).
#pragma once

#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/CanvasSystem.hpp"

namespace Platform {

class EventSystem;

struct PointerEventData {
  PointerEventData() = default;
  // An event for this event system (null: the current scene's).
  explicit PointerEventData(EventSystem* eventSystem) : eventSystem(eventSystem) {}

  EventSystem* eventSystem = nullptr;
  // Finger id for touches (0 or more); -1, -2, -3 for the left, right and middle mouse button.
  int pointerId = Input::MouseLeftId;
  MouseButton button = MouseButton::Left;
  // Screen pixels, origin bottom-left.
  Vector2 position{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 delta{0, 0};
  // Seconds of unscaled time at the press.
  double pressTime = 0;

  // The top-most hit at `position` when the event was made, and at the press.
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The object that took the press: the nearest one at or above the top-most
  // hit with a pointer-down receiver, else with a pointer-click receiver.
  Ref<GameObject> pointerPress;
  // The top-most hit's object at the press, whether it receives or not.
  Ref<GameObject> rawPointerPress;
  // The nearest object at or above the press's top-most hit with a
  // pointer-click receiver: a release over the same object clicks it.
  Ref<GameObject> pointerClick;
  // Set while the release still counts as a click of pointerClick.
  bool eligibleForClick = false;

  bool isTouch() const { return pointerId >= 0; }
};

}  // namespace Platform
