/*
 * Builds a fixed pool of icons and maps cob i of the current level to icon i. A level change
 * releases the visible icons and counts their fade-outs; each onReleased lowers the count, and the
 * last one starts the fade-in for the new level. A won cob changes its icon in between. The pool
 * must exist before any of this, so awake makes it and start shows the first level.
 */
#include "ui/LevelIndicatorController.hpp"

#include <algorithm>
#include <string>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"

namespace Corn::UI {

void LevelIndicatorController::awake() {
  if (levelController) {
    _subscriptions +=
        levelController->onNextLevel.connect(this, &LevelIndicatorController::LevelHandler);
    _subscriptions +=
        levelController->onCornDone.connect(this, &LevelIndicatorController::CornDoneHandler);
  }
  // A copy made from a template carries the template's list; the row is its own.
  indicators.clear();
  if (cornIndicatorTemplate) {
    for (int i = 0; i < poolCapacity; ++i) {
      CornIndicatorController* icon = scene().instantiate(*cornIndicatorTemplate, &transform());
      if (!icon) continue;
      indicators.emplace_back(icon);
      // Hides the copy at once and puts it in the Released state, which Init() requires.
      icon->Spawn();
      _subscriptions +=
          icon->onReleased.connect(this, &LevelIndicatorController::IndicatorReleasedHandler);
    }
  }
  warnAboutLongLevels();
}

void LevelIndicatorController::start() {
  if (levelController) InitLevel(levelController->LevelIndex());
}

// Gives 0 without a controller or for an index outside the list, so InitLevel then shows nothing.
int LevelIndicatorController::cobsOf(int levelIndex) const {
  if (!levelController) return 0;
  const LevelSystem::LevelList& levels = levelController->Levels();
  if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) return 0;
  return static_cast<int>(levels[static_cast<size_t>(levelIndex)].cornReferences.size());
}

void LevelIndicatorController::warnAboutLongLevels() const {
  if (!levelController) return;
  const LevelSystem::LevelList& levels = levelController->Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    const int cobs = static_cast<int>(levels[i].cornReferences.size());
    if (cobs <= poolCapacity) continue;
    Platform::Log::warning("[LevelIndicatorController] level " + std::to_string(i) + " \"" +
                           levels[i].title + "\" has " + std::to_string(cobs) +
                           " cobs, more than the " + std::to_string(poolCapacity) +
                           " icons of the row at " + name() + "; the row shows the first " +
                           std::to_string(poolCapacity));
  }
}

void LevelIndicatorController::InitLevel(int levelIndex) {
  // Limited by both cobs and icons: 3 cobs with 5 icons show 3, 7 cobs show 5. The icons past the
  // limit stay hidden and out of the row.
  const int shown = std::min(cobsOf(levelIndex), static_cast<int>(indicators.size()));
  for (int i = 0; i < shown; ++i) {
    if (CornIndicatorController* icon = indicators[static_cast<size_t>(i)].get()) icon->Init();
  }
}

void LevelIndicatorController::CornDoneHandler(bool win) {
  if (!win || !levelController) return;
  const int i = levelController->CornIndex();
  // A cob beyond the pool has no icon, so its win changes nothing in the row.
  if (i < 0 || i >= static_cast<int>(indicators.size())) return;
  if (CornIndicatorController* icon = indicators[static_cast<size_t>(i)].get()) icon->Gather();
}

void LevelIndicatorController::LevelHandler(int) {
  for (const Platform::Ref<CornIndicatorController>& ref : indicators) {
    // Only icons that really start a fade-out are counted. With 3 of 5 shown, the two hidden ones
    // return false and the count becomes 3; counting them would leave it above zero, as they raise
    // no onReleased.
    if (ref && ref->Release()) animatedIndicators = animatedIndicators + 1;
  }
}

void LevelIndicatorController::IndicatorReleasedHandler(CornIndicatorController*) {
  animatedIndicators = animatedIndicators - 1;
  // For 3 icons the count goes 2, 1, 0, and only the last passes. Starting earlier would mix new
  // icons with ones still fading out.
  if (animatedIndicators > 0) return;
  // The index is read now and not kept from the level event, so a further change during the
  // fade-out is respected.
  if (levelController) InitLevel(levelController->LevelIndex());
}

}  // namespace Corn::UI
