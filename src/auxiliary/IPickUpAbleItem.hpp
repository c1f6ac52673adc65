// IPickUpAbleItem: the base of things a tap can pick. PickUpAbleManager asks
// every item its ray crosses to CheckPicked; items override PickUp to react.
#pragma once

#include "auxiliary/Temp.hpp"
#include "platform/Component.hpp"

class IPickUpAbleItem : public Platform::Component {
 public:
  // Writes "Picked Up" to the information log; true.
  virtual bool PickUp();
  // Picks the item through the most derived PickUp: `type` becomes Something
  // when it answered true, None otherwise; returns the same answer.
  virtual bool CheckPicked(Temp& type);
};
