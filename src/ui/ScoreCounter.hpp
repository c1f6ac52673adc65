// The score counter: the level's running total, a multiplier that grows while
// the player keeps eating without a break, and the current cob's progress as a
// bar and a check mark. Obstacles, the result screen and the result window
// reach the one scene-wide instance through ScoreCounter::Instance().
//
// Every _cornToUpMultiplier seeds eaten in one continuous hold raise the
// multiplier by one step, 1 up to 5; each eaten seed adds the multiplier to
// the total, the seed completing a step already at the new value. A release
// forgets the seeds counted toward the next step but keeps the multiplier; an
// obstacle hit brings it back to 1.
//
// Across the cobs of one level the total keeps growing, as the player expects
// a level's score to: when the next cob is loaded the level controller reports
// that cob's score, which is lower than the last report. Such a drop starts
// the cob memory (_prevScore) afresh from the new cob's start at 0 and
// redraws the bar, and never takes anything off CurScore. The total is
// cleared only by ResetScore, after the result screen.
#pragma once

#include "animation/TweenAppendSequence.hpp"
#include "framework/SceneSingleton.hpp"
#include "level/LevelController.hpp"
#include "platform/Event.hpp"
#include "platform/Math.hpp"
#include "platform/Ref.hpp"
#include "platform/RuntimeState.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TextLabel.hpp"

namespace Corn::UI {

class ScoreCounter : public SceneSingleton<ScoreCounter> {
 public:
  static constexpr int maxMultiplier = 5;
  // The bar is full at ten elevenths of the cob's seeds.
  static constexpr float barScale = 1.1f;
  // Bar progress from which the check mark shows the done colour.
  static constexpr float doneProgress = 0.98f;

  Platform::Ref<Platform::TextLabel> scoreValue;
  Platform::Ref<LevelSystem::LevelController> levelController;
  // Seeds to eat in one continuous hold for one multiplier step.
  int _cornToUpMultiplier = 10;
  // Reads "x" and the multiplier; its object is active while the multiplier is above 1.
  Platform::Ref<Platform::TextLabel> _multiplierHolder;
  Platform::Ref<Platform::Image> _bar;
  Platform::Ref<Platform::Image> _checkMark;
  Platform::Color _doneColor = Platform::Colors::white;
  // Plays while the multiplier is at its top step.
  Platform::Ref<Platform::ParticleSystem> _fireEffect;
  // Group 0 of its play list is played at every multiplier step.
  Platform::Ref<QUOSK::Animations::TweenAppendSequence> _animator;

  int CurScore() const { return curScore_; }

  void UpMultiplier();
  // The level's running total and the current multiplier, as shown.
  int Score() const { return curScore_; }
  int Multiplier() const { return _multiplier; }
  // Called by an obstacle's hit and by ResetScore.
  void RestartMultiplier();
  // The character's eating signal: a release (false) forgets the seeds
  // counted toward the next step.
  void UnTapped(bool eating);
  // Called when the result screen has faded out.
  void ResetScore();

 protected:
  void awake() override;
  void onDestroy() override;

 private:
  void ScoreHandler(int score);
  void UpdateBar(int score);
  void showScore();

  Platform::RuntimeState<int> curScore_{0};
  Platform::RuntimeState<int> _prevScore{0};
  Platform::RuntimeState<int> _multiplier{1};
  Platform::RuntimeState<int> _curEaten{0};
  Platform::Connections _subscriptions;
};

}  // namespace Corn::UI
