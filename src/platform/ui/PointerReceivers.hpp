// Marks a component as a receiver of pointer events. The event system looks
// for these on the object under the pointer and its ancestors, and delivers
// through the component's onPointerDown / onPointerUp / onPointerClick call
// points (see EventSystem.hpp), so a receiver derives from Component and from
// the markers of the events it takes, and overrides those call points.
#pragma once

namespace Platform {

class PointerDownReceiver {
 public:
  virtual ~PointerDownReceiver() = default;
};

class PointerUpReceiver {
 public:
  virtual ~PointerUpReceiver() = default;
};

class PointerClickReceiver {
 public:
  virtual ~PointerClickReceiver() = default;
};

}  // namespace Platform
