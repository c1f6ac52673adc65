// TweenAppendSequence: plays authored tween lists on its own object (scale,
// movement, rotation and, on an interface element, the image's colour). The
// score counter, the settings panel and the pick-up items drive it by script
// (PlayAnim); content may bind ClickAnim to a control's click.
//
// Two modes, chosen by controlableByScript:
//   self-playing: every enable resets the element to its standard scale,
//     position and rotation and builds the whole play list one frame later;
//     a restartAnim entry runs the enable behaviour again delay + duration
//     seconds after each build, which makes an endless idle animation;
//   script-controlled: nothing plays on enable; PlayAnim() / PlayAnim(n) /
//     StopAnim() reset the flagged channels and build the list or one group.
// ClickAnim builds the click group on top of whatever runs, in both modes.
//
// Timing rests on the tween library's join rule: every tween is joined to
// _Seq, the sequence made empty at creation. Builds before the library's
// first update after creation land in it (delays add up along the list, and
// the disable hook's completion jumps them to their ends); every later build
// makes tweens that play on their own, each after its own delay from the
// build, and that the disable hook leaves running.
//
// Shared lists: with _useViaObjectAnim the play list is the data asset's own
// list, and with _useDefaultClickAnim the click group is the default asset's
// first group. Incremental entries move their end value on in place, so every
// player sharing the asset sees the change, for the rest of the process.
//
// Where content is incomplete the player keeps going: a missing or empty
// default click asset leaves the component's own click group in use; a
// missing shared list asset leaves its own list; a colour entry on an element
// without an image, and PlayAnim(n) with n outside the list, do nothing. Each
// case writes one warning naming the object. Plays asked for before the
// creation hook has run (an object never activated yet) do nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/Component.hpp"
#include "platform/EnumNames.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/tween/Tweens.hpp"

namespace Platform {
class Image;
class RectTransform;
}  // namespace Platform

namespace QUOSK::Animations {

class AnimationSettingsObject;

class TweenAppendSequence : public Platform::Component {
 public:
  enum class AnimTypes : int { scale = 0, movement = 1, color = 2, rotation = 3, restartAnim = 4 };

  // One entry of a group.
  class Animations {
   public:
    AnimTypes animType = AnimTypes::scale;
    Platform::Ease Ease = Platform::Ease::OutQuad;
    // End value of a scale, movement (x, y on an interface element) or
    // rotation (Euler degrees) tween.
    Platform::Vector3 changeVector{0};
    // Added to changeVector after every build of an incremental entry.
    const Platform::Vector3& increment() const { return increment_; }
    void SetIncrement(const Platform::Vector3& inc) { increment_ = inc; }
    float duration = 0;
    float delay = 0;
    Platform::LoopType loopType = Platform::LoopType::Restart;
    int loopsAmoungt = 0;
    Platform::Color startColor = Platform::Colors::white;
    Platform::Color endColor = Platform::Colors::white;
    bool isIncrimental = false;

   private:
    friend class TweenAppendSequence;
    Platform::Vector3 increment_{0};
  };

  // One group: its entries in build order.
  class AnimationsSimultanious {
   public:
    std::vector<Animations> animationsSimultanious;
    // When not zero, a one-group script play with hasScale sets the local
    // scale to it before building the group.
    Platform::Vector3 startScale{0};
  };

  // Authored.
  std::vector<AnimationsSimultanious> _animationsSequence;
  std::shared_ptr<AnimationSettingsObject> _animationViaObject;
  bool _useViaObjectAnim = false;
  AnimationsSimultanious _clickAnim;
  std::shared_ptr<AnimationSettingsObject> _defaultClickAnim;
  bool _useDefaultClickAnim = true;
  // Standard local scale and position (anchored x, y on an interface
  // element) and local rotation; zero means "take it from the object at
  // creation".
  Platform::Vector3 _stdScale{0};
  Platform::Vector3 _stdPos{0};
  Platform::Quaternion _stdRotation{0, 0, 0, 0};
  bool controlableByScript = false;
  // The channels a script play resets; hasScale also gates startScale.
  bool hasScale = false;
  bool hasMovement = false;
  bool hasColor = false;  // read by nothing
  bool hasRotation = false;

  TweenAppendSequence() = default;
  // A copy takes the authored values; its run-time state starts afresh.
  TweenAppendSequence(const TweenAppendSequence& other);

  // Whole-list script play, unless this component has been destroyed.
  void PlayAnim();
  // Script play of group n, unless the object has been destroyed.
  void PlayAnim(int n);
  // The same steps as PlayAnim(): it resets the flagged channels and builds
  // the whole list again (it does not leave the element at rest).
  void StopAnim();
  void ClickAnim();

  // The play list and click group in use (after creation: the assets' own
  // when the component is set to use them).
  std::vector<AnimationsSimultanious>& animationsSequence();
  AnimationsSimultanious& clickAnim();
  // False on an interface element (the object has a UI rectangle).
  bool isTransform() const { return _isTransform; }

 protected:
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  Platform::Routine WaitFrame();
  Platform::Routine RestartAnim(float waitTime);
  Platform::Tweens& tweens();
  void enableSteps();
  bool FillFields();
  void buildAll();
  void entryStep(Animations& entry);
  Platform::Tween makeTween(Animations& entry);
  Platform::Tween makeColorTween(Animations& entry);
  void warn(const char* what);

  // Everything below is the component's own running state: a copy starts
  // afresh (no tweens, no cached parts, not yet created).
  Platform::RuntimeState<bool> created_{false};
  Platform::RuntimeState<bool> destroyed_{false};
  Platform::RuntimeState<bool> warnedNoImage_{false};
  // The assets whose lists are in use, kept alive while they are.
  Platform::RuntimeState<std::shared_ptr<AnimationSettingsObject>> sequenceAsset_;
  Platform::RuntimeState<std::shared_ptr<AnimationSettingsObject>> clickAsset_;
  Platform::RuntimeState<Platform::Sequence> _Seq;
  Platform::RuntimeState<Platform::Ref<Platform::RectTransform>> _rectTransform;
  Platform::RuntimeState<Platform::Ref<Platform::Transform>> _transform;
  Platform::RuntimeState<Platform::Ref<Platform::Image>> _image;
  Platform::RuntimeState<bool> _isTransform{true};
  Platform::RuntimeState<bool> first{true};
  Platform::RuntimeState<bool> _appearAnimFinished{true};
};

inline constexpr Platform::EnumName<TweenAppendSequence::AnimTypes> kAnimTypeNames[]{
    {TweenAppendSequence::AnimTypes::scale, "scale"},
    {TweenAppendSequence::AnimTypes::movement, "movement"},
    {TweenAppendSequence::AnimTypes::color, "color"},
    {TweenAppendSequence::AnimTypes::rotation, "rotation"},
    {TweenAppendSequence::AnimTypes::restartAnim, "restartAnim"}};
constexpr std::span<const Platform::EnumName<TweenAppendSequence::AnimTypes>> enumNames(
    TweenAppendSequence::AnimTypes) {
  return kAnimTypeNames;
}

}  // namespace QUOSK::Animations
