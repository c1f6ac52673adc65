/*
 * Turns the level controller's running score for the current cob into a level total weighted by
 * the multiplier. ScoreHandler redraws the bar from the reported score itself, but feeds the step
 * count and the total with its difference from _prevScore. A release clears the step count through
 * UnTapped.
 */
#include "ui/ScoreCounter.hpp"

#include <charconv>
#include <string>

#include "character/CharacterController.hpp"

namespace Corn::UI {

using LevelSystem::CharacterController;

void ScoreCounter::awake() {
  SceneSingleton::awake();
  if (_bar) _bar->setFillAmount(0.0f);
  if (levelController)
    _subscriptions +=
        levelController->onCornScoreChanged.connect(this, &ScoreCounter::ScoreHandler);
  _subscriptions += CharacterController::isEating.connect(this, &ScoreCounter::UnTapped);
}

void ScoreCounter::onDestroy() {
  SceneSingleton::onDestroy();
  _subscriptions.reset();
}

void ScoreCounter::ScoreHandler(int score) {
  UpdateBar(score);
  // A drop is the next cob of the level, which starts from 0.
  if (score < _prevScore) _prevScore = 0;
  const int d = score - _prevScore;
  _curEaten = _curEaten + d;
  // The step is taken before the total is updated: starting at multiplier 1, the tenth seed of a
  // hold raises it to 2, so the total goes from 9 to 11. Seeds beyond the threshold in one report
  // are not carried over.
  if (_curEaten >= _cornToUpMultiplier) {
    _curEaten = 0;
    UpMultiplier();
  }
  _prevScore = score;
  curScore_ = curScore_ + d * _multiplier;
  showScore();
}

void ScoreCounter::UpdateBar(int score) {
  const LevelSystem::LevelController* level = levelController.get();
  if (!level) return;
  // With 110 seeds a score of 55 gives 0.55, and 100 fills the bar.
  const float p = static_cast<float>(score) * barScale / static_cast<float>(level->TotalCorns());
  if (p >= doneProgress) {
    if (Platform::Image* mark = _checkMark.get()) mark->setColor(_doneColor);
  }
  if (Platform::Image* bar = _bar.get()) bar->setFillAmount(p);
}

void ScoreCounter::UpMultiplier() {
  ++_multiplier;
  if (_multiplier == 2 && _multiplierHolder) _multiplierHolder->gameObject().setActive(true);
  // Tested before the cap, so the effect starts on the step from 4 to 5. A later step reaches 6,
  // is put back to 5 and returns without animation or a new label.
  if (_multiplier == maxMultiplier && _fireEffect) _fireEffect->play(true);
  if (_multiplier > maxMultiplier) {
    _multiplier = maxMultiplier;
    return;
  }
  if (_animator) _animator->PlayAnim(0);
  if (_multiplierHolder)
    _multiplierHolder->setText(std::string("x").append(std::to_string(_multiplier)));
}

void ScoreCounter::RestartMultiplier() {
  _multiplier = 1;
  if (_fireEffect) _fireEffect->stop(true, Platform::ParticleSystemStopBehavior::StopEmitting);
  if (_multiplierHolder) _multiplierHolder->gameObject().setActive(false);
}

void ScoreCounter::UnTapped(bool eating) {
  if (!eating) _curEaten = 0;
}

void ScoreCounter::ResetScore() {
  if (_checkMark) _checkMark->setColor(Platform::Colors::white);
  if (_bar) _bar->setFillAmount(0.0f);
  curScore_ = 0;
  _prevScore = 0;
  RestartMultiplier();
  showScore();
}

void ScoreCounter::showScore() {
  Platform::TextLabel* label = scoreValue.get();
  if (!label) return;
  // Formatted in place: this runs for every eaten seed.
  char digits[16];
  // to_chars writes no terminator, hence the view with an explicit length.
  const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, curScore_.get());
  label->setText(std::string_view(digits, static_cast<size_t>(end.ptr - digits)));
}

}  // namespace Corn::UI
