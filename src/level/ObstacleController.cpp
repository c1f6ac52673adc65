#include "level/ObstacleController.hpp"

#include "character/CharacterController.hpp"
#include "platform/Log.hpp"

#if __has_include("ui/ScoreCounter.hpp")
#include "ui/ScoreCounter.hpp"
#define CORN_HAS_SCORE_COUNTER 1
#endif

ObstacleController::ObstacleController(const ObstacleController& other) : SeedController(other) {}

ObstacleController::~ObstacleController() = default;

bool ObstacleController::OnHit(Corn::LevelSystem::CharacterController* character) {
  Platform::Log::error("hit");
#ifdef CORN_HAS_SCORE_COUNTER
  if (Corn::UI::ScoreCounter* counter = Corn::UI::ScoreCounter::Instance()) {
    counter->RestartMultiplier();
  }
#endif
  if (character) character->Hit();
  return false;
}
