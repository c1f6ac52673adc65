/*
 * Drives play from one loaded cob to the next. LoadCorn finds a template, swaps the old cob for a
 * copy, subscribes to it and starts a routine that announces it a frame later. The cob's events
 * come back through the handlers, which pass them on, switch the heat state or choose what follows
 * a finished cob. The position in the level is kept in currentCornIndex, while the level index is
 * derived from the saved progress, so passing a level advances one and resets the other.
 */
#include "level/LevelController.hpp"

#include <algorithm>
#include <string>

#include "character/CharacterController.hpp"
#include "feedback/Vibrator.hpp"
#include "level/CornController.hpp"
#include "level/CornGenerator.hpp"
#include "level/DrillController.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "progress/PlayerStatistics.hpp"

namespace Corn::LevelSystem {

using QUOSK::PlayerStats::PlayerStatistics;

Platform::Event<int> LevelController::LevelStarted;
Platform::Event<bool, int, int> LevelController::LevelFinished;

namespace {
// Class-wide events hold one subscriber that does nothing from the start.
const bool classEventsSeeded = [] {
  LevelController::LevelStarted.subscribe([](int) {});
  LevelController::LevelFinished.subscribe([](bool, int, int) {});
  return true;
}();

const LevelList& emptyLevels() {
  static const LevelList none;
  return none;
}
}  // namespace

LevelController::LevelController(const LevelController&) = default;

LevelController::~LevelController() = default;

CornController* LevelController::Corn() const {
  return corn.get().get();
}

int LevelController::LevelIndex() const {
  const int count = static_cast<int>(Levels().size());
  if (count == 0) return 0;
  // The saved level only grows from 0; the modulo keeps a negative value
  // (a damaged record) inside the list too.
  const int index = PlayerStatistics::Level() % count;
  // With three levels, a saved level of 7 gives 1, while -1 leaves a remainder of -1 and becomes
  // 2.
  return index < 0 ? index + count : index;
}

int LevelController::CornCount(int levelIndex) const {
  const LevelList& list = Levels();
  if (levelIndex < 0 || levelIndex >= static_cast<int>(list.size())) return 0;
  return static_cast<int>(list[static_cast<size_t>(levelIndex)].cornReferences.size());
}

int LevelController::TotalCorns() const {
  const CornController* cob = corn.get().get();
  return cob ? cob->TotalCorns() : 0;
}

int LevelController::Score() const {
  const CornController* cob = corn.get().get();
  return cob ? cob->Score() : 0;
}

CharacterController* LevelController::Character() const {
  return character.get();
}

DrillController* LevelController::Drill() const {
  return drill.get();
}

const LevelList& LevelController::Levels() const {
  return levels ? *levels : emptyLevels();
}

void LevelController::awake() {
  (void)classEventsSeeded;
  if (character) character->Init(this);
  _subscriptions +=
      CharacterController::isEating.connect(this, &LevelController::CharacterEatHandler);
  if (drill) drill->Init(this);
  // The drill subscribes in Init above, so it is connected when this load announces its cob a
  // frame later. The cob is not asked to appear here.
  LoadCorn(LevelIndex(), currentCornIndex);
}

void LevelController::LoadCorn(int levelIndex, int cornIndex, bool appear) {
  const LevelList& list = Levels();
  const CornController* source = nullptr;
  if (levelIndex >= 0 && levelIndex < static_cast<int>(list.size())) {
    const auto& cobs = list[static_cast<size_t>(levelIndex)].cornReferences;
    if (cornIndex >= 0 && cornIndex < static_cast<int>(cobs.size())) {
      source = cobs[static_cast<size_t>(cornIndex)].get();
    }
  }
  if (!source) {
    Platform::Log::error("LevelController on '" + gameObject().name + "': level " +
                         std::to_string(levelIndex) + " of " + std::to_string(list.size()) +
                         " has no cob template at position " + std::to_string(cornIndex));
    return;
  }

  // Does nothing when CompleteLevel has already released the cob and it is gone.
  releaseCorn(Corn());

  corn = scene().instantiate(*source);
  CornController* cob = Corn();
  if (!cob) return;
  cob->Init(this);
  subscribeCorn(*cob);
  startRoutine(WaitInit(appear));
}

void LevelController::subscribeCorn(CornController& cob) {
  _cornSubscriptions += cob.onAppeared.connect(this, &LevelController::CornAppearedHandler);
  _cornSubscriptions += cob.onAppear.connect(this, &LevelController::CornAppearHandler);
  _cornSubscriptions += cob.onDone.connect(this, &LevelController::CornDoneHandler);
  _cornSubscriptions += cob.onSeedDisabled.connect(this, &LevelController::SeedDisabledHandler);
  _cornSubscriptions += cob.onPlay.connect(this, &LevelController::CornPlayHandler);
  _cornSubscriptions += cob.onStop.connect(this, &LevelController::CornStopHandler);
}

void LevelController::releaseCorn(CornController* cob) {
  if (!cob || cob->destroyPending()) return;
  // Disconnecting first keeps a cob on its way out from reaching the handlers, which would
  // otherwise act on its successor.
  _cornSubscriptions.reset();
  Platform::destroy(&cob->gameObject());
}

Platform::Routine LevelController::WaitInit(bool appear) {
  // Remembers which cob this routine was started for, since corn may refer to another one after
  // the wait.
  Platform::Ref<CornController> loaded = corn.get();
  co_await Platform::NextFrame{};
  // A cob replaced or ended within that frame is not announced; a later load
  // announces its own.
  CornController* cob = loaded.get();
  if (!cob || cob != Corn() || cob->destroyPending()) co_return;
  onCornSpawned.raise(cob);
  if (appear) CornSpawnHandler();
}

void LevelController::CornSpawnHandler() {
  if (CornController* cob = Corn()) cob->Appear();
}

void LevelController::CornAppearHandler() {
  onCornAppear.raise();
  LevelStarted.raise(PlayerStatistics::Level());
}

void LevelController::CornAppearedHandler() {
  onCornAppeared.raise();
}

void LevelController::SeedDisabledHandler() {
  onCornScoreChanged.raise(Score());
}

void LevelController::CornPlayHandler() {
  cornState = CornState::Spin;
}

void LevelController::CornStopHandler() {
  cornState = CornState::Idle;
}

// The events go out before the position changes. With three cobs, finishing position 1 loads the
// next (2 < 3), and finishing position 2 completes the level (3 < 3 fails). The saved level does
// not advance here; that waits for the LoadNextCorn call that follows the completed level.
void LevelController::CornDoneHandler() {
  LevelFinished.raise(true, 1, PlayerStatistics::Level());
  onCornDone.raise(true);
  const int index = LevelIndex();
  const int cobs = CornCount(index);
  if (currentCornIndex + 1 < cobs) {
    LoadNextCorn();
  } else {
    CompleteLevel(index, true);
  }
}

// Serves two callers: CornDoneHandler between cobs, and whoever moves on after a completed level.
// In the second case the increment runs past the last cob, which selects the branch that advances
// the level.
void LevelController::LoadNextCorn() {
  ++currentCornIndex;
  const int index = LevelIndex();
  const int cobs = CornCount(index);
  if (currentCornIndex < cobs) {
    LoadCorn(index, currentCornIndex, true);
    onCornScoreChanged.raise(Score());
    return;
  }
  // The saved level must advance first, because both LevelIndex() calls below derive from it. With
  // three levels, going from 2 to 3 wraps the index to 0.
  PlayerStatistics::UpLevel();
  currentCornIndex = 0;
  onNextLevel.raise(LevelIndex());
  LoadCorn(LevelIndex(), 0);
}

void LevelController::CompleteLevel(int levelIndex, bool win) {
  // Raised before the release, so listeners can still read the finished cob and its score.
  onLevelComplete.raise(levelIndex, win);
  releaseCorn(Corn());
}

// Leaves the saved level and the cob position as they are; ReloadLevel later resets the position.
void LevelController::Lose() {
  LevelFinished.raise(false, 2, PlayerStatistics::Level());
  cornState = CornState::None;
  if (CornController* cob = Corn()) cob->Stop();
  onCornDone.raise(false);
  CompleteLevel(LevelIndex(), false);
}

void LevelController::ReloadLevel() {
  onNextLevel.raise(LevelIndex());
  currentCornIndex = 0;
  LoadCorn(LevelIndex(), 0);
}

void LevelController::update() {
  const float dt = time().deltaTime;
  // Every state but Spin cools, so None behaves like Idle here.
  const float rate = cornState == CornState::Spin ? heatingSpeed : coolingSpeed;
  // Loading a cob does not reset the heat; it carries over. At the default 0.5 per second, a climb
  // from 0 reaches the 0.8 threshold after 1.6 seconds of spinning.
  heat = std::clamp(heat + rate * dt, 0.0f, 1.0f);
  // A running total of heat gained: it is not clamped to 1 and cooling does not lower it.
  if (cornState == CornState::Spin) cumulativeHeat = cumulativeHeat + heatingSpeed * dt;
  // A heat equal to the threshold counts as above it. Going from 0.79 to 0.81 raises true, the way
  // back raises false, and frames that stay on one side raise nothing.
  const bool up = prevHeat < heatThreshold && heatThreshold <= heat;
  const bool down = prevHeat >= heatThreshold && heatThreshold > heat;
  if (up || down) onHeatThreshold.raise(heat >= heatThreshold);
  // Must follow the comparison, or no crossing would be seen. Threshold listeners can still read
  // the old value through PrevHeat(), while heat listeners below find it equal to Heat().
  prevHeat = heat;
  onCornHeatChanged.raise(heat);
}

void LevelController::CharacterEatHandler(bool state) {
  QUOSK::Vibrator::Vibrator* v = vibrator.get();
  if (!v || !v->HasVibrator()) return;
  if (state) {
    v->VibrateWaveform(vibrateTimings, 0);
  } else {
    v->Cancel();
  }
}

void LevelController::onDestroy() {
  // Off the class-wide event even when the character went first.
  _subscriptions.reset();
  if (CharacterController* c = character.get()) c->Release();
  if (DrillController* d = drill.get()) d->Release();
  if (CornController* cob = Corn(); cob && !cob->destroyPending()) {
    _cornSubscriptions.reset();
    Platform::destroy(static_cast<Platform::Component*>(cob));
  }
  // Gives up only this controller's share; the content stays alive while another owner holds it.
  if (currentCornHandle) currentCornHandle.get().reset();
}

void LevelController::onValidate() {
  // Absent when the object has no Vibrator, in which case CharacterEatHandler does nothing.
  vibrator = getComponent<QUOSK::Vibrator::Vibrator>();
}

}  // namespace Corn::LevelSystem
