// The settings panel: its sound and vibration switches are mirrored in
// class-wide flags that the rest of the game reads. canSound gates the sound a
// seed plays when it is eaten; it is on from the start of the process until a
// panel has read the stored switch.
#pragma once

#include "platform/Component.hpp"

class SettingsController : public Platform::Component {
 public:
  static inline bool canSound = true;
};
