/*
 * Turns authored entries into tweens along one path: an enable, a script play or a timed restart
 * first resets the target, then the entries are walked and entryStep sends each to a tween maker
 * or a restart routine. The creation hook has to run first, because it picks the lists in use,
 * makes _Seq and records the standard pose that resets return to. Script plays and clicks check
 * created_ for that reason. Transforms and interface elements share the path, with _isTransform
 * choosing between local and anchored position.
 */
#include "animation/TweenAppendSequence.hpp"

#include <string>

#include "animation/AnimationSettingsObject.hpp"
#include "platform/GameObject.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/Transform.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

namespace QUOSK::Animations {

using namespace Platform;

namespace {

// Compares the squared length, so a vector shorter than about 0.00001 counts as zero; (0.000001,
// 0, 0) gives 1e-12 and passes.
bool isZero(const Vector3& v) {
  return glm::dot(v, v) < 1e-10f;
}

}  // namespace

TweenAppendSequence::TweenAppendSequence(const TweenAppendSequence&) = default;

std::vector<TweenAppendSequence::AnimationsSimultanious>&
TweenAppendSequence::animationsSequence() {
  return sequenceAsset_ ? sequenceAsset_->AnimationsSequence() : _animationsSequence;
}

TweenAppendSequence::AnimationsSimultanious& TweenAppendSequence::clickAnim() {
  // Read through the asset each time: its first group is the click group.
  if (clickAsset_ && !clickAsset_->AnimationsSequence().empty()) {
    return clickAsset_->AnimationsSequence().front();
  }
  // Also reached if the asset's list was emptied after creation, so front() is not called on an
  // empty list.
  return _clickAnim;
}

Tweens& TweenAppendSequence::tweens() {
  return scene().service<Tweens>();
}

void TweenAppendSequence::warn(const char* what) {
  Log::warning("TweenAppendSequence on '" + name() + "': " + what);
}

void TweenAppendSequence::awake() {
  if (_useDefaultClickAnim) {
    if (_defaultClickAnim && !_defaultClickAnim->AnimationsSequence().empty()) {
      clickAsset_ = _defaultClickAnim;
    } else {
      warn("no default click animation asset, or it holds no group; its own click group is used");
    }
  }
  if (_useViaObjectAnim) {
    if (_animationViaObject) {
      sequenceAsset_ = _animationViaObject;
    } else {
      warn("no shared animation asset; its own play list is used");
    }
  }
  // The authored end value doubles as the step: an entry with (0, 10, 0) goes to 10 on its first
  // build, 20 on the second and 30 on the third.
  for (AnimationsSimultanious& group : animationsSequence()) {
    for (Animations& entry : group.animationsSimultanious) {
      if (entry.isIncrimental) entry.increment_ = entry.changeVector;
    }
  }
  _rectTransform = getComponent<RectTransform>();
  _transform = &transform();
  _Seq = tweens().sequence();
  // The kind of target and the standard pose are taken once, before this component has built a
  // tween that could move the object.
  if (first) {
    _isTransform = !_rectTransform;
    first = false;
    if (isZero(_stdPos)) {
      _stdPos = _isTransform ? transform().localPosition()
                             : Vector3(_rectTransform->anchoredPosition(), 0.0f);
    }
    if (isZero(_stdScale)) _stdScale = transform().localScale();
    // An all-zero quaternion is not a rotation (identity has w = 1), so it can mark an unset value
    // while an authored identity is kept.
    const Quaternion& q = _stdRotation;
    if (q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0) _stdRotation = transform().localRotation();
  }
  created_ = true;
}

void TweenAppendSequence::onEnable() {
  enableSteps();
}

void TweenAppendSequence::onDisable() {
  _Seq->complete();
}

void TweenAppendSequence::onDestroy() {
  destroyed_ = true;
}

void TweenAppendSequence::enableSteps() {
  // Drops a pending build or restart, so a quick disable and enable does not build the list twice.
  // It comes before the mode check, so in script-controlled mode a restart that falls due ends
  // here and plays nothing.
  stopAllRoutines();
  if (controlableByScript) return;
  if (_isTransform) {
    _transform = &transform();
    // Killed before the reset; a tween still running would write its own value over the standard
    // pose on its next update.
    tweens().kill(*_transform.get());
    _transform->setLocalScale(_stdScale);
    _transform->setLocalPosition(_stdPos);
  } else {
    _rectTransform = getComponent<RectTransform>();
    if (_rectTransform) {
      // makeTween gives the RectTransform as target for scale and rotation too, so this one kill
      // covers all three channels.
      tweens().kill(*_rectTransform.get());
      _rectTransform->setAnchoredPosition(Vector2(_stdPos));
    }
    transform().setLocalScale(_stdScale);
  }
  transform().setLocalRotation(_stdRotation);
  startRoutine(WaitFrame());
}

Routine TweenAppendSequence::WaitFrame() {
  // The flag starts true and nothing in this class clears it, so the wait ends at the routine's
  // first check.
  co_await WaitUntil{[this] { return *_appearAnimFinished; }};
  buildAll();
}

Routine TweenAppendSequence::RestartAnim(float waitTime) {
  co_await WaitSeconds{waitTime};
  // Must stay the last statement: enableSteps stops all the component's routines, this one
  // included.
  enableSteps();
}

// Returns false, touching nothing, in self-playing mode, which is what makes script plays do
// nothing there. Running tweens are killed whatever the flags say; the flags only gate the resets.
// With hasScale off, a scale tween killed halfway from 1 to 2 leaves the object at 1.5.
bool TweenAppendSequence::FillFields() {
  if (!controlableByScript) return false;
  if (_isTransform) {
    _transform = &transform();
    tweens().kill(*_transform.get());
    if (hasScale) _transform->setLocalScale(_stdScale);
    if (hasMovement) _transform->setLocalPosition(_stdPos);
  } else {
    _rectTransform = getComponent<RectTransform>();
    if (_rectTransform) {
      tweens().kill(*_rectTransform.get());
      if (hasMovement) _rectTransform->setAnchoredPosition(Vector2(_stdPos));
    }
    if (hasScale) transform().setLocalScale(_stdScale);
  }
  if (hasRotation) transform().setLocalRotation(_stdRotation);
  return true;
}

void TweenAppendSequence::PlayAnim() {
  if (destroyed_ || !created_) return;
  if (FillFields()) buildAll();
}

void TweenAppendSequence::PlayAnim(int n) {
  if ((destroyed_ && gameObject().destroyPending()) || !created_) return;
  auto& list = animationsSequence();
  // Checked before FillFields, so a bad index leaves the running tweens and the current pose
  // alone.
  if (n < 0 || static_cast<size_t>(n) >= list.size()) {
    warn(("PlayAnim(" + std::to_string(n) + ") names no group of its " +
          std::to_string(list.size()) + "; nothing is played")
             .c_str());
    return;
  }
  if (!FillFields()) return;
  AnimationsSimultanious& group = list[static_cast<size_t>(n)];
  // Set after FillFields, so it replaces the standard scale that the reset has just written.
  if (!isZero(group.startScale) && hasScale) transform().setLocalScale(group.startScale);
  for (Animations& entry : group.animationsSimultanious) {
    // A restart would only lead to enableSteps, which in script-controlled mode stops the routines
    // and builds nothing.
    if (entry.animType != AnimTypes::restartAnim) entryStep(entry);
  }
}

void TweenAppendSequence::StopAnim() {
  if (!created_) return;
  if (FillFields()) buildAll();
}

void TweenAppendSequence::ClickAnim() {
  if (!created_) return;
  for (Animations& entry : clickAnim().animationsSimultanious) entryStep(entry);
}

void TweenAppendSequence::buildAll() {
  for (AnimationsSimultanious& group : animationsSequence()) {
    for (Animations& entry : group.animationsSimultanious) entryStep(entry);
  }
}

void TweenAppendSequence::entryStep(Animations& entry) {
  switch (entry.animType) {
    case AnimTypes::scale:
    case AnimTypes::movement:
    case AnimTypes::rotation:
      _Seq->join(makeTween(entry));
      break;
    case AnimTypes::color:
      // On a plain transform a colour entry is dropped without a warning.
      if (_isTransform) break;
      _Seq->join(makeColorTween(entry));
      break;
    case AnimTypes::restartAnim:
      // The routine waits for the sum: delay 0.5 and duration 2 restart the list 2.5 seconds after
      // this build.
      startRoutine(RestartAnim(entry.delay + entry.duration));
      break;
  }
}

Tween TweenAppendSequence::makeTween(Animations& entry) {
  Tweens& lib = tweens();
  // Stays empty when the target is gone. That early return also skips the increment, so an
  // incremental entry moves on only when a tween was really made.
  Tween t;
  // A reference to the entry's own vector, so the tween has to be built before the increment
  // changes it.
  const Vector3& to = entry.changeVector;
  // Scale and rotation read the same for both kinds of target; only the move
  // differs (local position, or anchored position on the interface).
  auto build = [&](auto& target, auto&& move) {
    // The default branch is rotation, since entryStep passes only scale, movement and rotation
    // here.
    switch (entry.animType) {
      case AnimTypes::scale:
        return lib.localScale(target, to, entry.duration);
      case AnimTypes::movement:
        return move(target);
      default:
        return lib.localRotation(target, to, entry.duration);
    }
  };
  if (_isTransform) {
    Transform* target = _transform.get().get();
    if (!target) return t;
    t = build(*target,
              [&](Transform& x) { return lib.localPosition(x, to, entry.duration, false); });
  } else {
    RectTransform* target = _rectTransform.get().get();
    if (!target) return t;
    t = build(*target, [&](RectTransform& x) {
      return lib.anchoredPosition(x, Vector2(to), entry.duration, false);
    });
  }
  t.setEase(entry.Ease).setDelay(entry.delay).setLoops(entry.loopsAmoungt, entry.loopType);
  // After the tween is made: this build goes to the old end, the next one further.
  if (entry.isIncrimental) entry.changeVector += entry.increment_;
  return t;
}

Tween TweenAppendSequence::makeColorTween(Animations& entry) {
  // Looked up on each build until an image is found, so one added later is picked up.
  if (!_image) _image = getComponent<Image>();
  Image* image = _image.get().get();
  if (!image) {
    // Warned once per component; a list with a restart entry would otherwise repeat the line every
    // cycle.
    if (!warnedNoImage_) warn("a colour entry needs an image on the object; it is skipped");
    warnedNoImage_ = true;
    return {};
  }
  // Shown from the build on, through the tween's delay.
  image->setColor(entry.startColor);
  Tween t = tweens().color(*image, entry.endColor, entry.duration);
  t.setEase(entry.Ease).setDelay(entry.delay).setLoops(entry.loopsAmoungt, entry.loopType);
  return t;
}

}  // namespace QUOSK::Animations
