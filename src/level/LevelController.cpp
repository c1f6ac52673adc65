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

LevelController::LevelController(const LevelController& other)
    : Component(other),
      levels(other.levels),
      character(other.character),
      drill(other.drill),
      heatingSpeed(other.heatingSpeed),
      coolingSpeed(other.coolingSpeed),
      heatThreshold(other.heatThreshold),
      vibrateTimings(other.vibrateTimings),
      vibrator(other.vibrator),
      startCornIndex(other.startCornIndex) {}

LevelController::~LevelController() = default;

CornController* LevelController::Corn() const {
  return corn.get();
}

int LevelController::LevelIndex() const {
  const int count = static_cast<int>(Levels().size());
  if (count == 0) return 0;
  // The saved level only grows from 0; the modulo keeps a negative value
  // (a damaged record) inside the list too.
  const int index = PlayerStatistics::Level() % count;
  return index < 0 ? index + count : index;
}

int LevelController::TotalCorns() const {
  return corn ? corn->TotalCorns() : 0;
}

int LevelController::Score() const {
  return corn ? corn->Score() : 0;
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
  CharacterController::isEating.subscribe(this, &LevelController::CharacterEatHandler);
  if (drill) drill->Init(this);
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

  if (CornController* previous = corn.get(); previous && !previous->destroyPending()) {
    unsubscribeCorn(*previous);
    Platform::destroy(&previous->gameObject());
  }

  corn = scene().instantiate(*source);
  CornController* cob = corn.get();
  if (!cob) return;
  cob->Init(this);
  subscribeCorn(*cob);
  startRoutine(WaitInit(appear));
}

void LevelController::subscribeCorn(CornController& cob) {
  cob.onAppeared.subscribe(this, &LevelController::CornAppearedHandler);
  cob.onAppear.subscribe(this, &LevelController::CornAppearHandler);
  cob.onDone.subscribe(this, &LevelController::CornDoneHandler);
  cob.onSeedDisabled.subscribe(this, &LevelController::SeedDisabledHandler);
  cob.onPlay.subscribe(this, &LevelController::CornPlayHandler);
  cob.onStop.subscribe(this, &LevelController::CornStopHandler);
}

void LevelController::unsubscribeCorn(CornController& cob) {
  cob.onAppear.unsubscribe(this, &LevelController::CornAppearHandler);
  cob.onAppeared.unsubscribe(this, &LevelController::CornAppearedHandler);
  cob.onDone.unsubscribe(this, &LevelController::CornDoneHandler);
  cob.onSeedDisabled.unsubscribe(this, &LevelController::SeedDisabledHandler);
  cob.onPlay.unsubscribe(this, &LevelController::CornPlayHandler);
  cob.onStop.unsubscribe(this, &LevelController::CornStopHandler);
}

Platform::Routine LevelController::WaitInit(bool appear) {
  Platform::Ref<CornController> loaded = corn;
  co_await Platform::NextFrame{};
  // A cob replaced or ended within that frame is not announced; a later load
  // announces its own.
  CornController* cob = loaded.get();
  if (!cob || cob != corn.get() || cob->destroyPending()) co_return;
  onCornSpawned.raise(cob);
  if (appear) CornSpawnHandler();
}

void LevelController::CornSpawnHandler() {
  if (CornController* cob = corn.get()) cob->Appear();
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

void LevelController::CornDoneHandler() {
  LevelFinished.raise(true, 1, PlayerStatistics::Level());
  onCornDone.raise(true);
  const LevelList& list = Levels();
  const int index = LevelIndex();
  const int cobs = index < static_cast<int>(list.size())
                       ? static_cast<int>(list[static_cast<size_t>(index)].cornReferences.size())
                       : 0;
  if (currentCornIndex + 1 < cobs) {
    LoadNextCorn();
  } else {
    CompleteLevel(index, true);
  }
}

void LevelController::LoadNextCorn() {
  ++currentCornIndex;
  const LevelList& list = Levels();
  const int index = LevelIndex();
  const int cobs = index < static_cast<int>(list.size())
                       ? static_cast<int>(list[static_cast<size_t>(index)].cornReferences.size())
                       : 0;
  if (currentCornIndex < cobs) {
    LoadCorn(index, currentCornIndex, true);
    onCornScoreChanged.raise(Score());
    return;
  }
  PlayerStatistics::UpLevel();
  currentCornIndex = 0;
  onNextLevel.raise(LevelIndex());
  LoadCorn(LevelIndex(), 0);
}

void LevelController::CompleteLevel(int levelIndex, bool win) {
  onLevelComplete.raise(levelIndex, win);
  if (CornController* cob = corn.get(); cob && !cob->destroyPending()) {
    unsubscribeCorn(*cob);
    Platform::destroy(&cob->gameObject());
  }
}

void LevelController::Lose() {
  LevelFinished.raise(false, 2, PlayerStatistics::Level());
  cornState = CornState::None;
  if (CornController* cob = corn.get()) cob->Stop();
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
  const float rate = cornState == CornState::Spin ? heatingSpeed : coolingSpeed;
  heat = std::clamp(heat + rate * dt, 0.0f, 1.0f);
  if (cornState == CornState::Spin) cumulativeHeat += heatingSpeed * dt;
  const bool up = prevHeat < heatThreshold && heatThreshold <= heat;
  const bool down = prevHeat >= heatThreshold && heatThreshold > heat;
  if (up || down) onHeatThreshold.raise(heat >= heatThreshold);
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
  CharacterController::isEating.unsubscribe(this, &LevelController::CharacterEatHandler);
  if (CharacterController* c = character.get()) c->Release();
  if (DrillController* d = drill.get()) d->Release();
  if (CornController* cob = corn.get(); cob && !cob->destroyPending()) {
    unsubscribeCorn(*cob);
    Platform::destroy(static_cast<Platform::Component*>(cob));
  }
  if (currentCornHandle) currentCornHandle.reset();
}

void LevelController::onValidate() {
  vibrator = getComponent<QUOSK::Vibrator::Vibrator>();
}

}  // namespace Corn::LevelSystem
