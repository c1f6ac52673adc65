// An obstacle among a cob's seeds: a contact hits the character, restarts the
// score multiplier and is not eaten. The obstacle keeps its collider and look,
// so it hits again each time an eating collider enters it anew.
#pragma once

#include "level/SeedController.hpp"

class ObstacleController : public Corn::LevelSystem::SeedController {
 public:
  ObstacleController() = default;
  ObstacleController(const ObstacleController& other);
  ~ObstacleController() override;

  bool OnHit(Corn::LevelSystem::CharacterController* character) override;
};
