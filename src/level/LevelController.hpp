// The centre of play: one per gameplay scene. It loads the cob that the saved
// progress and the cob position select, relays the cob's notifications as its
// own events, runs the heat model every frame, decides after each finished cob
// between the next cob and the end of the level, advances the saved level when
// a level is passed, handles a loss, and vibrates the phone while the
// character eats. Other components act on it only through Lose, LoadNextCorn
// and ReloadLevel, and on the cob through Corn()->Appear/Play/Stop.
//
// Events, in the order they come in one level (every instance event is raised
// only when it has subscribers; the two class-wide ones always hold a
// do-nothing subscriber):
//   onCornSpawned(cob)      one frame after every load; the character and the
//                           drill attach to the new cob then
//   onCornAppear            the cob starts to move into view
//   LevelStarted(level)     right after onCornAppear; level = saved level
//   onCornAppeared          the cob has reached its start position
//   onCornScoreChanged(s)   after every eaten seed, and with 0 after the next
//                           cob of the same level was loaded
//   onCornHeatChanged(h)    every frame, as the frame tick's last step
//   onHeatThreshold(up)     on a frame whose heat crossed heatThreshold
//   LevelFinished(won, place, level)  (true, 1, level) for every finished cob,
//                           (false, 2, level) on a loss
//   onCornDone(win)         after LevelFinished; CornIndex() still names the
//                           cob that ended
//   onLevelComplete(i, win) after the last cob of a level, or on a loss
//   onNextLevel(i)          the result screen moved on (new index) or
//                           reloaded (same index), before the new cob loads
//
// Choices made here:
//   - Later cobs of a level come into view by themselves: one frame after
//     such a cob is loaded, right after onCornSpawned (so the character and
//     the drill follow it from its first move), the controller runs
//     CornSpawnHandler, which asks it to appear. The player goes from cob to
//     cob without a new start tap; a finger still held when the cob arrives
//     plays it at once, as for the first cob (the start-level button does
//     that on onCornAppeared). The first cob of a level waits for the start
//     tap.
//   - Cob templates are referenced directly by the level list, not through
//     asset handles, so currentCornHandle stays empty unless content that
//     loads cobs through handles parks one there; the destroy hook releases
//     it either way.
//   - startCornIndex is carried for the authored scene and read by nothing: a
//     level always starts with its first cob.
//   - A lookup that fails (no levels, a level without cobs, a missing
//     template) logs one error line naming the level and cob and keeps the
//     cob that was loaded; the previous cob is released only once its
//     replacement has been found.
//   - An empty level list is an authoring error, and LevelIndex() reads 0 for
//     it rather than dividing by zero.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "level/CornState.hpp"
#include "level/Level.hpp"
#include "platform/Component.hpp"
#include "platform/Event.hpp"
#include "platform/Ref.hpp"
#include "platform/Routine.hpp"
#include "platform/RuntimeState.hpp"

namespace QUOSK::Vibrator {
class Vibrator;
}

namespace Corn::LevelSystem {

class CharacterController;
class CornController;
class DrillController;

class LevelController : public Platform::Component {
 public:
  // Class-wide: raised without a check, for analytics.
  static Platform::Event<int> LevelStarted;              // level
  static Platform::Event<bool, int, int> LevelFinished;  // won, place, level

  Platform::Event<> onCornAppear;
  Platform::Event<> onCornAppeared;
  Platform::Event<bool> onCornDone;                // win
  Platform::Event<int> onCornScoreChanged;         // score
  Platform::Event<float> onCornHeatChanged;        // heat, 0..1
  Platform::Event<int> onNextLevel;                // levelIndex
  Platform::Event<int, bool> onLevelComplete;      // levelIndex, win
  Platform::Event<CornController*> onCornSpawned;  // cornController
  Platform::Event<bool> onHeatThreshold;           // state: true upwards

  // Authored.
  std::shared_ptr<const LevelList> levels;  // at least one level
  Platform::Ref<CharacterController> character;
  Platform::Ref<DrillController> drill;
  float heatingSpeed = 0.5f;   // 0..1: heat per second while spinning
  float coolingSpeed = -0.5f;  // -1..0: heat per second otherwise
  float heatThreshold = 0.8f;  // 0..1
  // The waveform played while the character eats (Vibrator::VibrateWaveform).
  std::vector<int64_t> vibrateTimings;
  // The Vibrator on this object; the validation hook fills it in.
  Platform::Ref<QUOSK::Vibrator::Vibrator> vibrator;
  // Released at destruction when set; see the choices above. Runtime: a copy
  // holds no handle.
  Platform::RuntimeState<std::shared_ptr<const void>> currentCornHandle;
  int startCornIndex = 0;  // read by nothing; see the choices above

  LevelController() = default;
  LevelController(const LevelController& other);
  ~LevelController() override;

  // The loaded cob: absent until the first load; after the level completes it
  // refers to the destroyed cob (so reads absent) until the next load.
  CornController* Corn() const;
  // The saved level modulo the number of levels.
  int LevelIndex() const;
  int CornIndex() const { return currentCornIndex; }
  // The current cob's seed count (seeds, not cobs); 0 without a cob.
  int TotalCorns() const;
  // The current cob's score; 0 without a cob.
  int Score() const;
  float Heat() const { return heat; }
  float PrevHeat() const { return prevHeat; }
  float CumulativeHeat() const { return cumulativeHeat; }
  CharacterController* Character() const;
  DrillController* Drill() const;
  const LevelList& Levels() const;
  CornState State() const { return cornState; }

  // The level is lost (the character's second hit on a cob).
  void Lose();
  // Goes on after a finished cob: the next cob of the level, or after the
  // last one the first cob of the next level (the saved level advances).
  void LoadNextCorn();
  // Replays the current level from its first cob.
  void ReloadLevel();

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;
  void onValidate() override;

 private:
  // Cobs of the level at `levelIndex`; 0 outside the list.
  int CornCount(int levelIndex) const;
  void LoadCorn(int levelIndex, int cornIndex, bool appear = false);
  void CompleteLevel(int levelIndex, bool win);
  // appear: bring the cob into view once it has been announced.
  Platform::Routine WaitInit(bool appear);
  void subscribeCorn(CornController& cob);
  // Ends the cob's subscriptions and destroys it, unless it is already going.
  void releaseCorn(CornController* cob);

  void CornAppearHandler();
  void CornAppearedHandler();
  void CornDoneHandler();
  void SeedDisabledHandler();
  void CornPlayHandler();
  void CornStopHandler();
  void CharacterEatHandler(bool state);
  // Brings the loaded cob into view as the start-level button does.
  void CornSpawnHandler();

  Platform::RuntimeState<int> currentCornIndex{0};
  Platform::RuntimeState<CornState> cornState{CornState::None};
  Platform::RuntimeState<Platform::Ref<CornController>> corn;
  Platform::RuntimeState<float> prevHeat{0};
  Platform::RuntimeState<float> heat{0};
  Platform::RuntimeState<float> cumulativeHeat{0};
  Platform::Connections _subscriptions;      // the character's eating signal
  Platform::Connections _cornSubscriptions;  // the loaded cob's events
};

}  // namespace Corn::LevelSystem
