/*
 * Adds up small procedural poses, weighted by what the animator's first two layers show, and
 * writes the sum to the face and mouth transforms. start() records the rest position and mouth
 * scale, and update() does nothing until it has. Every frame adds its offset to that recorded
 * rest, not to the previous frame's result, so the pose cannot drift.
 */
#include "game/CharacterPose.hpp"

#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/GameObject.hpp"
#include "platform/Transform.hpp"
#include "platform/animator/Animator.hpp"

namespace Game {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

const int kIdle = Platform::Animator::stringToHash("Idle");
const int kEat = Platform::Animator::stringToHash("Eat");
const int kBite = Platform::Animator::stringToHash("Bite");
const int kWin = Platform::Animator::stringToHash("Win");
const int kFail = Platform::Animator::stringToHash("Fail");
const int kPreFail = Platform::Animator::stringToHash("PreFail");

}  // namespace

void CharacterPose::start() {
  if (face) facePosition_ = face->localPosition();
  if (mouth) mouthScale_ = mouth->localScale();
  rested_ = true;
}

CharacterPose::Pose CharacterPose::poseOf(int hash, float phase, float time) {
  Pose p;
  // Only the poses that use the wave pay for its sine.
  if (hash == kIdle) {
    p.offset.y = 0.04f * std::sin(phase * kTwoPi);
  } else if (hash == kEat) {
    p.offset = {0, -0.05f, -0.12f};
    p.euler.x = 6;
    p.open = 0.25f + 0.25f * std::sin(phase * kTwoPi);
  } else if (hash == kBite) {
    p.offset = {0, -0.08f, -0.15f};
    p.euler.x = 8;
    p.open = 0.5f * std::abs(std::sin(phase * std::numbers::pi_v<float>));
  } else if (hash == kWin) {
    // One and a half turns under abs() give three hops as phase runs from 0 to 1, each lower than
    // the last: about 0.32, 0.26 and 0.20 at phases 1/6, 1/2 and 5/6.
    p.offset.y = 0.35f * std::abs(std::sin(phase * kTwoPi * 1.5f)) * (1 - phase * 0.5f);
    p.open = 0.5f;
  } else if (hash == kFail) {
    p.offset = {0.05f * phase, -0.25f * phase, 0};
    p.euler.z = 12 * phase;
    p.open = -0.3f * phase;
  } else if (hash == kPreFail) {
    // Driven by the clock, not the phase, so the tremble goes on even if the state's phase stands
    // still.
    p.offset.x = 0.03f * std::sin(time * 60);
    p.euler.z = 2.5f * std::sin(time * 47);
  }
  return p;
}

void CharacterPose::update() {
  const Platform::Animator* anim = animator.get();
  if (!rested_ || !anim) return;
  const float now = static_cast<float>(time().time);
  Pose total;
  for (int layer = 0; layer < 2; ++layer) {
    // The base layer counts in full. A second layer at weight 0.5 adds half of its pose on top;
    // the sum is not normalised.
    const float layerWeight = layer == 0 ? 1.0f : anim->getLayerWeight(layer);
    if (layerWeight <= 0) continue;
    for (const Platform::AnimatorStateWeight& s : anim->stateWeights(layer)) {
      const Platform::AnimatorState* state = anim->state(layer, s.stateIndex);
      const int hash = state ? state->poseHash : s.nameHash;
      const Pose p = poseOf(hash, s.phase, now);
      const float w = s.weight * layerWeight;
      total.offset += p.offset * w;
      total.euler += p.euler * w;
      total.open += p.open * w;
    }
  }
  if (Platform::Transform* f = face.get()) {
    f->setLocalPosition(facePosition_.get() + total.offset);
    // Compared bit for bit: equal angles of another sign of zero may turn
    // into another rotation.
    if (!posed_ || std::memcmp(&total.euler, &posedEuler_.get(), sizeof(total.euler)) != 0 ||
        std::memcmp(&f->localRotation(), &posedRotation_.get(), sizeof(Platform::Quaternion)) !=
            0) {
      f->setLocalEulerAngles(total.euler);
      posedEuler_ = total.euler;
      // Read back from the transform, so that the next comparison also notices a rotation written
      // by other code.
      posedRotation_ = f->localRotation();
      posed_ = true;
    }
  }
  if (Platform::Transform* m = mouth.get()) {
    // The floor keeps the mouth at a fifth of its resting height or more, however far the summed
    // poses close it.
    m->setLocalScale(
        {mouthScale_->x, mouthScale_->y * std::max(0.2f, 1 + total.open), mouthScale_->z});
  }
}

}  // namespace Game
