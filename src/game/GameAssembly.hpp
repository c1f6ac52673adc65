// The pieces the game's scene is assembled from, each a function over plain
// definitions (Content.hpp): the camera, the character, the drill, the cob
// templates, the level controller, the effect pool, the interface and the
// sounds. buildGameScene (GameScene.hpp) calls them in order with the loaded
// content; tests and benchmarks call them with small hand-made definitions,
// so what they exercise is the wiring a player gets.
//
// Each piece is made inactive where its components need their authored
// values before their creation hooks run; buildGameScene activates them in
// the game's order at the end (activate()).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/content/Content.hpp"
#include "level/Level.hpp"

namespace Platform {
class Camera;
class GameObject;
class Mesh;
class ParticleSystem;
class Scene;
class TextLabel;
}  // namespace Platform

namespace Corn::LevelSystem {
class CharacterController;
class CornController;
class DrillController;
class LevelController;
}  // namespace Corn::LevelSystem

namespace Corn::UI {
class TapArea;
}

namespace QUOSK::WindowsManager {
class WindowManager;
}

namespace Game {

// One scene's assembly: the scene and the meshes its pieces share (one mesh
// per primitive, so the renderer draws every copy of a mesh in one call).
class Assembly {
 public:
  explicit Assembly(Platform::Scene& scene);
  ~Assembly();
  Assembly(const Assembly&) = delete;
  Assembly& operator=(const Assembly&) = delete;

  Platform::Scene& scene;
  // The shared mesh of a primitive.
  std::shared_ptr<Platform::Mesh> mesh(MeshKind kind);
  // The cache behind mesh(), for the pieces' own code.
  struct MeshCache;
  MeshCache& meshCache();

 private:
  std::unique_ptr<MeshCache> meshes_;
};

// The main camera, tagged "MainCamera", with its shake.
Platform::Camera* buildCamera(Assembly& assembly, const CameraDef& def);

// The character, inactive: its body, posed face and head with blend shapes,
// the eating trigger (a slab across the cob's section at `place.mouth`,
// tagged `teethTag`), the teeth, and its hit effects (named in `effects`).
Corn::LevelSystem::CharacterController* buildCharacter(Assembly& assembly, const CharacterDef& def,
                                                       const CobPlacementDef& place,
                                                       const std::string& teethTag,
                                                       const EffectsDef& effects);

// The drill, hidden until a cob comes in; it follows the cob from then on.
Corn::LevelSystem::DrillController* buildDrill(Assembly& assembly, const DrillDef& def);

// A cob template for each recipe of `content.cobs`, with its seeds and slices
// (content's seeds, slices, seed and slice data, clips, placement, burst).
std::map<std::string, Corn::LevelSystem::CornController*> buildCobs(Assembly& assembly,
                                                                    const GameContent& content);

// The level list of `levels`, whose cobs are named in `cobs`.
std::shared_ptr<Corn::LevelSystem::LevelList> buildLevelList(
    const std::vector<LevelDef>& levels,
    const std::map<std::string, Corn::LevelSystem::CornController*>& cobs);

// The level controller over `levels`, with a vibrator, on an inactive object:
// the level starts when it is activated.
Corn::LevelSystem::LevelController* buildLevel(Assembly& assembly,
                                               std::shared_ptr<Corn::LevelSystem::LevelList> levels,
                                               const LevelTuningDef& tuning,
                                               Corn::LevelSystem::CharacterController* character,
                                               Corn::LevelSystem::DrillController* drill);

// The pool of effects (the pooled templates of `def.pool`), active.
void buildEffects(Assembly& assembly, const EffectsDef& def);

// What the interface assembly made.
struct InterfaceParts {
  Platform::GameObject* menuWindow = nullptr;
  Platform::GameObject* gameplayWindow = nullptr;
  Platform::GameObject* resultWindow = nullptr;
  QUOSK::WindowsManager::WindowManager* windows = nullptr;
  Corn::UI::TapArea* tapArea = nullptr;
  // Every element of every window, by name (names are unique across windows
  // as the content check requires; a later one wins).
  std::map<std::string, Platform::GameObject*> menu, gameplay, result;
};

// The interface canvas over `level`: the windows of `ui` with their elements,
// bound to the game's components by the names of requiredElements()
// (GameScene.hpp); the confetti of `effects` aimed by `camera`. The windows
// and their manager stay inactive until activate().
InterfaceParts buildInterface(Assembly& assembly, const UiDef& ui, const EffectsDef& effects,
                              Corn::LevelSystem::LevelController& level, Platform::Camera* camera);

// The sound manager with a template for each clip (volumes from `sounds`)
// and the game's interface sounds on the menu's buttons.
void buildSounds(Assembly& assembly,
                 const std::map<std::string, std::shared_ptr<const Platform::AudioClip>>& clips,
                 const std::map<std::string, SoundDef>& sounds,
                 Corn::LevelSystem::LevelController& level, const InterfaceParts& ui);

// Brings the pieces to life in the game's order: the character and the drill
// exist before the level controller's creation hook initialises them; the
// interface subscribes to the level controller after it has loaded its first
// cob.
void activate(Corn::LevelSystem::CharacterController& character,
              Corn::LevelSystem::LevelController& level, const InterfaceParts& ui);

}  // namespace Game
