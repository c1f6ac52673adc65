/*
 * Answers a contact by restarting the score multiplier, when a counter exists, and hitting the
 * character.
 */
#include "level/ObstacleController.hpp"

#include "character/CharacterController.hpp"
#include "platform/Log.hpp"
#include "ui/ScoreCounter.hpp"

ObstacleController::ObstacleController(const ObstacleController&) = default;

ObstacleController::~ObstacleController() = default;

bool ObstacleController::OnHit(Corn::LevelSystem::CharacterController* character) {
  Platform::Log::error("hit");
  if (Corn::UI::ScoreCounter* counter = Corn::UI::ScoreCounter::Instance()) {
    counter->RestartMultiplier();
  }
  if (character) character->Hit();
  // False means not eaten; the base OnHit, which would hide the obstacle, is not called.
  return false;
}
