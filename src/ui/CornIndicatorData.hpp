// CornIndicatorData: the shared look of the level indicator's icons, a data
// asset read by every CornIndicatorController: the two pictures and the fade
// times.
#pragma once

#include "platform/ui/Sprite.hpp"

namespace Corn::UI {

class CornIndicatorData {
 public:
  Platform::SpriteHandle regular;   // a cob not yet won
  Platform::SpriteHandle gathered;  // a won cob
  float elementFadeTime = 0.25f;    // seconds: an icon's fade in or out
  float iconFadeTime = 0.15f;       // seconds: each half of the picture change

  const Platform::SpriteHandle& Regular() const { return regular; }
  const Platform::SpriteHandle& Gathered() const { return gathered; }
  float ElementFadeTime() const { return elementFadeTime; }
  float IconFadeTime() const { return iconFadeTime; }
};

}  // namespace Corn::UI
