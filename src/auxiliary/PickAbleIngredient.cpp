/*
 * Plays tween group 0 after the base pick, whatever that returned, and passes the base's answer
 * on.
 */
#include "auxiliary/PickAbleIngredient.hpp"

bool PickAbleIngredient::PickUp() {
  bool picked = IPickUpAbleItem::PickUp();
  if (_animator) _animator->PlayAnim(0);
  return picked;
}
