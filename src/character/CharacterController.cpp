/*
 * Turns level and cob events into animator states, tooth tints and the eating signal. Init
 * connects the level controller's events; each spawned cob then has its play and stop events
 * connected in place of the previous cob's. Hit applies the two-hit rule through two pieces of
 * state: WasHit, which is cleared by the next cob, and _routine, which runs for the length of the
 * invincibility. The handlers use state hashes made in awake, so awake has to run before the first
 * event arrives.
 */
#include "character/CharacterController.hpp"

#include "character/ToothController.hpp"
#include "feedback/CameraControll.hpp"
#include "level/CornController.hpp"
#include "level/LevelController.hpp"
#include "platform/Random.hpp"
#include "platform/animator/Animator.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/Collider.hpp"

namespace Corn::LevelSystem {

// Must stay above eatingSeeded: objects at namespace scope in one source file are initialised in
// order of definition, and the seeding lambda subscribes to this event.
Platform::Event<bool> CharacterController::isEating;

namespace {
// The class-wide event holds one subscriber that does nothing from the start.
const bool eatingSeeded = [] {
  CharacterController::isEating.subscribe([](bool) {});
  return true;
}();
}  // namespace

CharacterController::CharacterController(const CharacterController&) = default;

CharacterController::~CharacterController() = default;

void CharacterController::awake() {
  (void)eatingSeeded;
  propertyBlock->clear();
  idleStateId = Platform::Animator::stringToHash(idleStateName);
  eatStateId = Platform::Animator::stringToHash(eatStateName);
  preFailStateId = Platform::Animator::stringToHash(preFailStateName);
  biteStateId = Platform::Animator::stringToHash(biteStateName);
  winStateId = Platform::Animator::stringToHash(winStateName);
  failStateId = Platform::Animator::stringToHash(failStateName);
  additiveEmptyStateId = Platform::Animator::stringToHash(additiveEmptyStateName);
  play(idleStateId);
}

void CharacterController::Init(LevelController* owner) {
  // Stored before the null check, so Init(nullptr) also leaves Hit and CornAppearHandler without
  // an owner.
  levelController = owner;
  if (!owner) return;
  _subscriptions += owner->onCornAppear.connect(this, &CharacterController::CornAppearHandler);
  _subscriptions += owner->onCornSpawned.connect(this, &CharacterController::CornSpawnedHandler);
  _subscriptions += owner->onCornDone.connect(this, &CharacterController::CornDoneHandler);
  _subscriptions +=
      owner->onHeatThreshold.connect(this, &CharacterController::HeatThresholdHandler);
  _subscriptions +=
      owner->onLevelComplete.connect(this, &CharacterController::LevelCompleteHandler);
  _subscriptions += owner->onNextLevel.connect(this, &CharacterController::NextLevelHandler);
}

void CharacterController::Release() {
  _subscriptions.reset();
}

void CharacterController::SetActive(bool state) {
  for (const auto& c : colliders) {
    if (Platform::Collider* collider = c.get()) collider->setEnabled(state);
  }
}

void CharacterController::crossFade(int stateId, float duration) {
  if (Platform::Animator* a = animator.get()) a->crossFade(stateId, duration);
}

void CharacterController::play(int stateId) {
  if (Platform::Animator* a = animator.get()) a->play(stateId);
}

void CharacterController::Hit() {
  LevelController* owner = levelController.get().get();
  CornController* cob = owner ? owner->Corn() : nullptr;
  // Tested before WasHit because the first hit sets both. The other way round, a second obstacle
  // touched during the invincibility would lose the level instead of only stopping the cob.
  if (_routine->running()) {
    if (cob) cob->Stop();
    return;
  }
  if (WasHit) {
    if (owner) owner->Lose();
    return;
  }
  WasHit = true;
  _routine = startRoutine(InvincibleTime());
  HeatHandler(1);
  if (cob) cob->Stop();
  for (const auto& effect : _hitEffect) {
    if (Platform::ParticleSystem* p = effect.get()) p->play();
  }
  // Starting at 0.4 s equals the default preFailFadeDuration, so the fade loop is skipped and
  // layer 1 gets its end weight without a ramp. A longer authored duration would play only the
  // part after 0.4 s.
  startRoutine(FadeLayerRoutine(true, 0.4f));
  play(preFailStateId);
  if (CameraControll* camera = CameraControll::Instance()) camera->ShakeCamera(1);
}

void CharacterController::HeatHandler(float heat) {
  for (const auto& t : teeth) {
    if (ToothController* tooth = t.get()) tooth->ApplyColor(propertyBlock, heat);
  }
}

void CharacterController::CornPlayHandler() {
  crossFade(biteStateId, biteFadeDuration);
  isEating.raise(true);
}

void CharacterController::CornStopHandler() {
  crossFade(eatStateId, biteFadeDuration);
  isEating.raise(false);
}

void CharacterController::CornSpawnedHandler(CornController* cob) {
  WasHit = false;
  _cornSubscriptions.reset();  // the previous cob is gone
  if (cob) {
    _cornSubscriptions += cob->onPlay.connect(this, &CharacterController::CornPlayHandler);
    _cornSubscriptions += cob->onStop.connect(this, &CharacterController::CornStopHandler);
  }
  // Brings back the teeth that CornDoneHandler hid and clears their heat tint.
  for (const auto& t : dynamicTeeth) {
    if (ToothController* tooth = t.get()) tooth->Enable(propertyBlock, true);
  }
}

void CharacterController::CornAppearHandler() {
  LevelController* owner = levelController.get().get();
  CornController* cob = owner ? owner->Corn() : nullptr;
  Platform::Animator* a = animator.get();
  if (!cob || !a) return;
  a->crossFade(eatStateId, cob->AppearTime() * a->currentStateInfo(0).speed);
}

void CharacterController::HeatThresholdHandler(bool state) {
  startRoutine(FadeLayerRoutine(state, 0));
}

void CharacterController::CornDoneHandler(bool win) {
  if (win) return;
  for (const auto& t : dynamicTeeth) {
    ToothController* tooth = t.get();
    // Drawn before the null test, so each entry uses up one random number even if its tooth is
    // missing. A draw of 0.5 or more hides the tooth; 0.3 leaves it as it is.
    const float draw = Platform::Random::value();
    if (tooth && draw >= 0.5f) tooth->Enable(propertyBlock, false);
  }
}

void CharacterController::LevelCompleteHandler(int, bool win) {
  if (win) {
    crossFade(winStateId, winFadeDuration);
  } else {
    crossFade(failStateId, failFadeDuration);
  }
}

void CharacterController::NextLevelHandler(int) {
  crossFade(idleStateId, idleFadeDuration);
}

Platform::Routine CharacterController::InvincibleTime() {
  float t = 0;
  // Counts at three units per second and writes after adding. With 0.1 s frames the teeth get 0.3,
  // 0.6, 0.9 and then 1.2, so the last value can exceed 1.
  while (t < 1) {
    t += time().deltaTime * 3;
    HeatHandler(t);
    co_await Platform::NextFrame{};
  }
  co_await Platform::WaitSeconds{0.5f};
  // From here IsInvincible answers false and the next Hit counts again.
  _routine = {};
}

Platform::Routine CharacterController::FadeLayerRoutine(bool fadeIn, float elapsed) {
  const float oneDivDuration = 1.0f / preFailFadeDuration;
  while (elapsed < preFailFadeDuration) {
    // With a duration of 0.4 s, 0.1 s elapsed samples the curve at 0.25; the linear default then
    // gives weight 0.25 fading in and 0.75 fading out.
    const float w = additiveLayerWeight.evaluate(elapsed * oneDivDuration);
    if (Platform::Animator* a = animator.get()) a->setLayerWeight(1, fadeIn ? w : 1 - w);
    co_await Platform::NextFrame{};
    elapsed += time().deltaTime;
  }
  // The loop ends without sampling the curve at 1, so the exact final weight is set here. It also
  // covers a fade that starts at or past its duration.
  const float end = additiveLayerWeight.evaluate(1);
  Platform::Animator* a = animator.get();
  if (!a) co_return;
  if (fadeIn) {
    a->setLayerWeight(1, end);
  } else {
    a->setLayerWeight(1, 1 - end);
    // Once faded out, the layer is parked in its empty state, so the pre-fail pose does not linger
    // there for the next fade in.
    a->play(additiveEmptyStateId);
  }
}

}  // namespace Corn::LevelSystem
