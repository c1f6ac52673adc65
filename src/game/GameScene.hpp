// Builds the game's whole scene from loaded content (Content.hpp): the
// camera with its shake, the character with its teeth, blend shapes and
// eating trigger, the drill, the cob templates assembled from their recipes
// (CornAssembly.hpp), the level controller over the level list, the
// interface canvas with its windows (menu, gameplay, result), the start
// button, tap area, score counter, heat bar and level indicator, the effect
// pool and confetti, and SDKInit ahead of everything that makes tweens.
// It is the pieces of GameAssembly.hpp called in order with the loaded
// content. main() calls it on a fresh scene; the game tests and benchmarks
// call it too (tests/support/ShippedGame.hpp), so what they play is what a
// player plays.
//
// Geometry. The cob lies along world +X and travels +X past the teeth, which
// sit behind it (towards +Z) as seen from the camera at -Z. The eating
// trigger is a thin slab across the cob's whole section at the mouth, so a
// slice is eaten (or an obstacle hits) as it passes while the teeth are
// engaged, whichever way the cob has turned.
//
// The interface elements are authored in ui.json by name; the assembly binds
// the ones listed in requiredElements() to their components, and the content
// check reports any that is missing.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/Content.hpp"

namespace Platform {
class Camera;
class GameObject;
class Scene;
}  // namespace Platform

namespace Corn::LevelSystem {
class CharacterController;
class LevelController;
}  // namespace Corn::LevelSystem

namespace Game {

// What the assembly made that hosts and tests look at.
struct GameSceneParts {
  Corn::LevelSystem::LevelController* level = nullptr;
  Corn::LevelSystem::CharacterController* character = nullptr;
  Platform::Camera* camera = nullptr;
  Platform::GameObject* canvas = nullptr;
};

// Each window and the names of the elements the assembly binds in it.
const std::vector<std::pair<std::string, std::vector<std::string>>>& requiredElements();

// Builds the scene. `content` must have loaded without problems.
GameSceneParts buildGameScene(Platform::Scene& scene, const GameContent& content);

}  // namespace Game
