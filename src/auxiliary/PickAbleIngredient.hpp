// PickAbleIngredient: a pickable item that plays the first group of its
// script-controlled tween player when a tap picks it. Content places it on an
// object with a collider on the pick layer and assigns the animator.
#pragma once

#include "animation/TweenAppendSequence.hpp"
#include "auxiliary/IPickUpAbleItem.hpp"
#include "platform/Ref.hpp"

class PickAbleIngredient : public IPickUpAbleItem {
 public:
  // Authored; an ingredient without one still picks, without an animation.
  Platform::Ref<QUOSK::Animations::TweenAppendSequence> _animator;

  bool PickUp() override;
};
