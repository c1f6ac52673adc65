// PickUpAbleManager: turns taps into picks. In every frame in which the
// primary pointer goes down it casts a ray from its camera through the
// pointer, 1000 units deep, against colliders on layer 8 only, and asks every
// pickable item the ray crosses (not only the nearest) to CheckPicked; each
// successful pick raises OnIngredientClick with the kind the item gave.
//
// OnIngredientClick needs no placeholder subscriber: raising an event that
// nobody subscribed to does nothing.
#pragma once

#include <vector>

#include "auxiliary/Temp.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/render/Camera.hpp"

class PickUpAbleManager : public Platform::Component {
 public:
  static constexpr int pickLayer = 8;
  static constexpr float pickDistance = 1000.0f;

  Platform::Event<Temp> OnIngredientClick;
  // Authored: the camera whose view the taps are in.
  Platform::Ref<Platform::Camera> _camera;

 protected:
  void update() override;

 private:
  // Reused from tap to tap, so a tap allocates nothing once it has grown.
  Platform::RuntimeState<std::vector<Platform::RaycastHit>> _hits;
};
