// Pins two confetti emitters just outside the upper corners of the screen each
// time it is enabled, so they fire inwards whatever the screen's shape: the
// left one a fifth of the screen height below the top edge, the right one a
// seventh, both pushed `offset` world units sideways off screen and 5 units
// forward.
#pragma once

#include "platform/Component.hpp"
#include "platform/GameObject.hpp"
#include "platform/Ref.hpp"
#include "platform/render/Camera.hpp"

namespace QUOSK::Visual {

class PlacingConfetti : public Platform::Component {
 public:
  Platform::Ref<Platform::Camera> camera;
  Platform::Ref<Platform::GameObject> left;
  Platform::Ref<Platform::GameObject> right;
  // World units each emitter is moved outwards past its screen edge.
  float offset = 0.0f;

 protected:
  void onEnable() override;
};

}  // namespace QUOSK::Visual
