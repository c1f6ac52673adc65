#include "level/CornController.hpp"

#include <algorithm>
#include <cmath>

#include "character/CharacterController.hpp"
#include "level/CornGenerator.hpp"
#include "level/CornSlice.hpp"
#include "level/LevelController.hpp"
#include "level/SeedController.hpp"
#include "platform/Scene.hpp"
#include "platform/Transform.hpp"

namespace Corn::LevelSystem {

namespace {
// How close to a whole number of physics steps an appear time may be to
// count as that number.
constexpr double kWholeStepTolerance = 1e-4;
}  // namespace

CornController::CornController(const CornController&) = default;

CornController::~CornController() = default;

Platform::Transform* CornController::Transform() const {
  return transform_.get().get();
}

int CornController::TotalCorns() const {
  const CornGenerator* generator = cornGenerator.get();
  return generator ? generator->SeedCount() : 0;
}

template <class F>
void CornController::forEachSeed(F&& f) const {
  const CornGenerator* generator = cornGenerator.get();
  if (!generator) return;
  for (const auto& slice : generator->CornSlices()) {
    if (!slice) continue;
    for (const auto& seed : slice->Seeds()) {
      if (SeedController* s = seed.get()) f(*s);
    }
  }
}

void CornController::Init(LevelController* owner) {
  levelController = owner;
  transform_ = &transform();
  transform().setPosition(preStartOffset);
  // A seed is a part of its cob's tree and goes with it, and a raise skips a
  // subscriber that is gone, so there is no connection to keep and end: a
  // connection would make a shared anchor in each seed's event at load and
  // walk every seed again at release.
  forEachSeed([this](SeedController& s) {
    s.onDisable.subscribe(this, &CornController::SeedDisabledHandler);
  });
}

void CornController::SetTeeth(bool on) {
  if (LevelController* owner = levelController.get().get()) {
    if (CharacterController* character = owner->Character()) character->SetActive(on);
  }
}

void CornController::Appear() {
  SetTeeth(false);
  if (_apearRoutine->running()) stopRoutine(_apearRoutine);
  _apearRoutine = startRoutine(AppearRoutine());
}

Platform::Routine CornController::AppearRoutine() {
  onAppear.raise();
  const float k = 1.0f / appearTime;
  const float step = time().fixedDeltaTime;
  // The smallest whole number of steps that covers appearTime, counted up
  // front: adding up the step would let rounding stretch an appear time that
  // is a whole number of steps (0.1 s at 0.02 s) by one more step.
  const int steps =
      static_cast<int>(std::ceil(static_cast<double>(appearTime) / step - kWholeStepTolerance));
  for (int i = 0; i < steps; ++i) {
    const float t = static_cast<float>(i) * step;
    const float factor = std::clamp(appear.evaluate(t * k), 0.0f, 1.0f);
    transform().setPosition(preStartOffset + (startOffset - preStartOffset) * factor);
    co_await Platform::NextPhysicsTick{};
  }
  transform().setPosition(startOffset);
  isReady = true;
  onAppeared.raise();
  _apearRoutine = {};
}

void CornController::Play() {
  if (state == State::Spin) {
    onPlay.raise();
    SetTeeth(true);
    return;
  }
  phaseTime = 0;
  oneDivDuration = 1.0f / accelerationTime;
  state = State::Acceleration;
}

void CornController::Stop() {
  SetTeeth(false);
  onStop.raise();
}

void CornController::fixedUpdate() {
  const float dt = time().fixedDeltaTime;
  switch (state) {
    case State::Acceleration:
      AccelerationUpdate(dt);
      break;
    case State::Spin:
      SpinUpdate(dt);
      break;
    case State::Decelleration:
      DecelerationUpdate(dt);
      break;
    case State::None:
      break;
  }
}

void CornController::rotate(float degrees) {
  rotationAngle = degrees;
  // Transform::rotate in its own space, with the turn of a steady spin kept.
  Platform::Transform& t = transform();
  t.setLocalRotation(t.localRotation() * turn_->angleAxis(degrees, rotationAxis));
}

void CornController::AccelerationUpdate(float dt) {
  if (phaseTime >= accelerationTime) {
    state = State::Spin;
    SetTeeth(true);
    onPlay.raise();
    return;
  }
  rotate(angularSpeed * acceleration.evaluate(phaseTime * oneDivDuration) * dt);
  phaseTime += dt;
}

void CornController::SpinUpdate(float dt) {
  position = transform().position() + rotationAxis * cornSpeed * dt;
  const Platform::Vector3 travelled = *position - startOffset;
  const Platform::Vector3 full = endOffset - startOffset;
  if (glm::dot(travelled, travelled) >= glm::dot(full, full)) {
    transform().setPosition(endOffset);
    EnterDeceleration();
    SetTeeth(false);
    onStop.raise();
    onDone.raise();
    return;
  }
  transform().setPosition(position);
  rotate(angularSpeed * dt);
}

void CornController::EnterDeceleration() {
  phaseTime = 0;
  oneDivDuration = 1.0f / decelerationTime;
  state = State::Decelleration;
}

void CornController::DecelerationUpdate(float dt) {
  if (phaseTime >= decelerationTime) {
    rotationAngle = 0;
    state = State::None;
    return;
  }
  rotate(angularSpeed * deceleration.evaluate(phaseTime * oneDivDuration) * dt);
  phaseTime += dt;
}

void CornController::SeedDisabledHandler(SeedController* seed) {
  LevelController* owner = levelController.get().get();
  if (!seed || !seed->OnHit(owner ? owner->Character() : nullptr)) return;

  if (Platform::ParticleSystem* burst = particleSystem.get()) {
    const Platform::Transform& at = seed->transform();
    const Platform::Quaternion rotation = at.rotation();
    const Platform::Vector3 up =
        seed->SeedData() ? seed->SeedData()->UpVector() : Platform::Vector3(0, 1, 0);
    emitParams->position = at.position();
    emitParams->rotation3D = Platform::toEuler(rotation);
    emitParams->velocity = (rotation * up) * burst->main.startSpeed.constant;
    burst->emit(emitParams, 2);
  }
  ++score;
  onSeedDisabled.raise();
  if (score >= TotalCorns()) {
    EnterDeceleration();
    SetTeeth(false);
    onStop.raise();
    onDone.raise();
  }
}

}  // namespace Corn::LevelSystem
