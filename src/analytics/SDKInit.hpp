// SDKInit: starts the tween library when the game's scene is created. Content
// places it in the scene ahead of the first component that makes a tween.
#pragma once

#include "platform/Component.hpp"

class SDKInit : public Platform::Component {
 protected:
  // Recycling of every tween on (plays make new tweens all the time), safe
  // mode on (a destroyed target or a failing callback kills one tween, not
  // the game), the default log level.
  void awake() override;
};
