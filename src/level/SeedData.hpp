// The shared settings of a kind of seed: the tag of the character's eating
// colliders that eat it, and the direction its burst flies. Copies of a seed
// share one SeedData.
#pragma once

#include <string>

#include "platform/Math.hpp"

namespace Corn::LevelSystem {

class SeedData {
 public:
  std::string characterTag = "Player";
  Platform::Vector3 upVector{0, 1, 0};  // burst direction, in the seed's own frame
  Platform::Color color = Platform::Colors::white;
  float metallic = 0;    // 0..1
  float smoothness = 0;  // 0..1

  const std::string& CharacterTag() const { return characterTag; }
  const Platform::Vector3& UpVector() const { return upVector; }
  const Platform::Color& Color() const { return color; }
  float Metallic() const { return metallic; }
  float Smoothness() const { return smoothness; }
};

}  // namespace Corn::LevelSystem
