/*
 * Drives one icon through timed fades that run as coroutines, one frame per step. The public calls
 * check the state, then hand a routine to startFade, which replaces the one in progress. A handler
 * called as the routine's last step sets the new state, so a fade that is cut short leaves the
 * state as it was.
 */
#include "ui/CornIndicatorController.hpp"

#include <utility>

namespace Corn::UI {

namespace {
float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
}  // namespace

void CornIndicatorController::setAlpha(float alpha) {
  if (group) group->setAlpha(alpha);
}

void CornIndicatorController::setInRow(bool inRow) {
  if (layout) layout->setIgnoreLayout(!inRow);
}

void CornIndicatorController::startFade(Platform::Routine routine) {
  stopRoutine(_fade);
  _fade = startRoutine(std::move(routine));
}

void CornIndicatorController::Spawn() {
  // Stopped first, or a running fade would overwrite the zero alpha on its next step. Unlike
  // Release(), this raises no onReleased.
  stopRoutine(_fade);
  setInRow(false);
  setAlpha(0);
  state = IndicatorState::Released;
}

void CornIndicatorController::Init() {
  // The state stays Released until the fade-in ends, so calling Init() again meanwhile restarts
  // the fade from 0.
  if (state != IndicatorState::Released) return;
  if (image && data) image->setSprite(data->Regular());
  setInRow(true);
  startFade(FadeElement(0, 1, &CornIndicatorController::InitHandler));
}

void CornIndicatorController::Gather() {
  if (state == IndicatorState::Gathered) return;
  startFade(
      FadeIcon(1, 0, data ? data->Gathered() : nullptr, &CornIndicatorController::GatherHandler));
}

bool CornIndicatorController::Release() {
  if (state == IndicatorState::Released) return false;
  startFade(FadeElement(1, 0, &CornIndicatorController::ReleaseHandler));
  return true;
}

void CornIndicatorController::ReleaseHandler() {
  // State and layout are settled before the event, because a listener may call Init() on this icon
  // at once, and Init() acts only on a Released one.
  state = IndicatorState::Released;
  setInRow(false);
  onReleased.raise(this);
}

void CornIndicatorController::InitHandler() {
  state = IndicatorState::Initialized;
}

void CornIndicatorController::GatherHandler() {
  state = IndicatorState::Gathered;
}

Platform::Routine CornIndicatorController::FadeElement(float source, float destination,
                                                       Callback callback) {
  const float duration = data ? data->ElementFadeTime() : 0.0f;
  // The inverse turns seconds into a 0 to 1 fraction: with 0.25 s it is 4, so at t = 0.1 a fade-in
  // has alpha 0.4. A zero duration skips the loop and the division.
  const float r = duration > 0 ? 1.0f / duration : 0.0f;
  for (float t = 0; t < duration; t += time().deltaTime) {
    setAlpha(lerp(source, destination, t * r));
    co_await Platform::NextFrame{};
  }
  // The loop ends without reaching the end value exactly, so it is set here.
  setAlpha(destination);
  if (callback) (this->*callback)();
}

// Fades out, swaps the picture while the icon is at the destination alpha, and fades back to the
// source. Each half takes the full icon fade time, so 0.15 s gives 0.3 s in all. The sprite is
// taken by value because the coroutine outlives the call that started it.
Platform::Routine CornIndicatorController::FadeIcon(float source, float destination,
                                                    Platform::SpriteHandle sprite,
                                                    Callback callback) {
  const float duration = data ? data->IconFadeTime() : 0.0f;
  const float r = duration > 0 ? 1.0f / duration : 0.0f;
  float t = 0;
  for (; t < duration; t += time().deltaTime) {
    setAlpha(lerp(source, destination, t * r));
    co_await Platform::NextFrame{};
  }
  setAlpha(destination);
  if (image) image->setSprite(std::move(sprite));
  for (t = 0; t < duration; t += time().deltaTime) {
    setAlpha(lerp(destination, source, t * r));
    co_await Platform::NextFrame{};
  }
  setAlpha(source);
  if (callback) (this->*callback)();
}

}  // namespace Corn::UI
