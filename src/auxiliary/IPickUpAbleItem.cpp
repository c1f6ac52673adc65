/*
 * Supplies the default pick reaction, which always succeeds, and the wrapper that reports its
 * outcome.
 */
#include "auxiliary/IPickUpAbleItem.hpp"

#include "platform/Log.hpp"

bool IPickUpAbleItem::PickUp() {
  Platform::Log::info("Picked Up");
  return true;
}

bool IPickUpAbleItem::CheckPicked(Temp& type) {
  bool picked = PickUp();
  type = picked ? Temp::Something : Temp::None;
  return picked;
}
