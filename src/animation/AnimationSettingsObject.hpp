// AnimationSettingsObject: an authored play list that several tween players
// share (TweenAppendSequence with _useViaObjectAnim, or as the default click
// group). Players hold it by shared pointer and work on its own list, so a
// change one of them makes (an incremental entry moving on) is seen by all.
#pragma once

#include <utility>
#include <vector>

#include "animation/TweenAppendSequence.hpp"

namespace QUOSK::Animations {

class AnimationSettingsObject {
 public:
  using List = std::vector<TweenAppendSequence::AnimationsSimultanious>;

  AnimationSettingsObject() = default;
  explicit AnimationSettingsObject(List animationsSequence)
      : _animationsSequence(std::move(animationsSequence)) {}

  // The asset's own list: its groups and entries, not a copy.
  List& AnimationsSequence() { return _animationsSequence; }
  const List& AnimationsSequence() const { return _animationsSequence; }

 private:
  List _animationsSequence;
};

}  // namespace QUOSK::Animations
