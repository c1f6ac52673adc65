// A playable gameplay scene for the level, character and game tests and the
// gameplay benchmarks, built by the game's own assembly (GameAssembly.hpp)
// from small hand-made definitions: the character with its eating trigger and
// teeth, the drill, cob templates from ring patterns, and the level controller
// with its vibrator over a list of them.
//
// Geometry. Cobs lie along +X and travel +X. The eating trigger is a thin
// wall across the cob's whole section at x = 0, so every seed of a ring is
// touched in the step its ring reaches the wall (when the teeth are engaged).
// A cob's front ring waits 0.15 in front of the wall at its start position;
// ring i meets the wall after 0.08 + kRingSpacing * i units of travel. With
// the default speed of 1 unit per second and one 0.02 s physics tick per
// frame, that is frame-exact timing for tests.
//
// Ring patterns: one character per ring, front first: 's' seeds, 'o'
// obstacles, 'p' peel sectors, '.' an empty slice (a gap).
//
// The interface (buildInterface, after start) is the game's screen built by the
// game's interface assembly from small definitions (interfaceDef()), laid out
// on a 1080x1920 screen at scale 1 (positions are screen pixels, origin
// bottom-left):
//   menu window (on top): the start-level button's object (the waiting set,
//     with the level label, which takes no pointer); the settings button at
//     (980, 1820); the settings panel under it, closed by scaling it to
//     nothing, with the vibration switch at (980, 1680) and the sound switch
//     at (980, 1560);
//   gameplay window: the score label, the full-screen tap area (the playing
//     set) and the level indicator row at the top;
//   result window (hidden at the first frame): the win and the fail group,
//     each with a full-screen result tap element, starting transparent and
//     letting the pointer through; the result window's score label.
// Anywhere away from the settings corner is empty screen for a start tap.
//
// No GoogleTest in here: the benchmark uses it too.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "character/CharacterController.hpp"
#include "character/ToothController.hpp"
#include "feedback/Vibrator.hpp"
#include "game/GameAssembly.hpp"
#include "game/tools/EventLog.hpp"
#include "level/CornAssembly.hpp"
#include "level/CornController.hpp"
#include "level/CornGenerator.hpp"
#include "level/CornSlice.hpp"
#include "level/DrillController.hpp"
#include "level/LevelController.hpp"
#include "level/ObstacleController.hpp"
#include "level/PeelSector.hpp"
#include "level/SeedController.hpp"
#include "level/SliceGenerator.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/animator/Animator.hpp"
#include "platform/animator/AnimatorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/device/Screen.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshFilter.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/HorizontalLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UIGroup.hpp"
#include "progress/PlayerStatistics.hpp"
#include "ui/CornIndicatorController.hpp"
#include "ui/LevelIndicatorController.hpp"
#include "ui/ResultCanvasController.hpp"
#include "ui/ResultTapArea.hpp"
#include "ui/ScoreCounter.hpp"
#include "ui/StartLevelButtonController.hpp"
#include "ui/TapArea.hpp"
#include "ui/TapAreaGraphic.hpp"
#include "windows/SettingsController.hpp"
#include "windows/WindowManager.hpp"
#include "windows/Window_Gameplay.hpp"
#include "windows/Window_Menu.hpp"
#include "windows/Window_Result.hpp"

namespace GameplayTest {

using namespace Corn::LevelSystem;
using Platform::GameObject;
using Platform::Vector3;

inline constexpr const char* kTeethTag = "Teeth";
inline constexpr float kStep = 0.02f;  // frame time and physics step
inline constexpr float kRingSpacing = 0.2f;
inline constexpr float kFirstRingTravel = 0.08f;  // from the start position to the wall

// No heat threshold events in the way of tests of the level's order.
inline void noThreshold(LevelController& l) {
  l.heatThreshold = 1.0f;
  l.heatingSpeed = 0.0f;
}

struct CobShape {
  std::string rings = "ssss";
  int seedsPerRing = 6;
  float angularSpeed = 90;
  float cornSpeed = 1;
  float appearTime = 0.1f;
  float accelerationTime = 0.1f;
  float decelerationTime = 0.1f;
  // Travel from the start position to the end position; by default just past
  // the last ring, so eating everything finishes the cob first.
  float travel = -1;
};

// The interface's parts, as buildInterface makes them.
struct Interface {
  static constexpr Platform::Vector2 settingsAt{980, 1820};
  static constexpr Platform::Vector2 vibroAt{980, 1680};
  static constexpr Platform::Vector2 soundAt{980, 1560};
  static constexpr Platform::Vector2 emptyAt{540, 900};
  static constexpr float fadeTime = 0.1f;  // result fades
  static constexpr float iconFadeTime = 0.06f;

  QUOSK::WindowsManager::WindowManager* windows = nullptr;
  Window_Menu* menuWindow = nullptr;
  Window_Gameplay* gameplayWindow = nullptr;
  Window_Result* resultWindow = nullptr;
  Platform::Canvas* gameplayCanvas = nullptr;
  Platform::Canvas* resultCanvas = nullptr;
  SettingsController* settings = nullptr;
  Platform::RectTransform* settingsPanel = nullptr;
  Platform::Image* vibroIcon = nullptr;
  Platform::Image* soundIcon = nullptr;
  Corn::UI::StartLevelButtonController* startButton = nullptr;
  GameObject* waiting = nullptr;  // the waiting set
  Platform::TextLabel* levelLabel = nullptr;
  Corn::UI::TapArea* tapArea = nullptr;
  Corn::UI::TapAreaGraphic* tapGraphic = nullptr;
  Corn::UI::ScoreCounter* score = nullptr;
  Platform::TextLabel* scoreLabel = nullptr;
  Corn::UI::LevelIndicatorController* indicator = nullptr;
  std::shared_ptr<const Corn::UI::CornIndicatorData> iconData;
  Corn::UI::ResultCanvasController* result = nullptr;
  Platform::UIGroup* winGroup = nullptr;
  Platform::UIGroup* failGroup = nullptr;
  Platform::TextLabel* resultScore = nullptr;
};

class GameplayScene {
 public:
  Platform::Scene scene;
  Game::Assembly assembly{scene};
  Platform::HeadlessDriver driver{scene, kStep};
  std::shared_ptr<LevelList> levels = std::make_shared<LevelList>();
  // When set before the first cob is made, seeds carry a source with it.
  std::shared_ptr<const Platform::AudioClip> seedClip;

  GameObject* characterObject = nullptr;
  CharacterController* character = nullptr;
  Platform::BoxCollider* teeth = nullptr;
  Platform::Animator* animator = nullptr;
  Platform::ParticleSystem* hitEffect = nullptr;
  std::vector<ToothController*> tintTeeth;   // the character's teeth
  std::vector<ToothController*> looseTeeth;  // its dynamicTeeth
  DrillController* drill = nullptr;
  Platform::Transform* bit = nullptr;
  GameObject* levelObject = nullptr;
  LevelController* level = nullptr;
  Platform::Camera* camera = nullptr;  // made with the interface, for its confetti

  // A fresh record and preference store, saved at `savedLevel`; with
  // `freshStore` false the store is kept as it is (a restart of the game).
  explicit GameplayScene(int savedLevel = 0, bool freshStore = true) {
    if (freshStore) Platform::Preferences::deleteAll();
    if (savedLevel > 0) {
      Platform::Preferences::setString(std::string(QUOSK::PlayerStats::PlayerStatistics::DataKey),
                                       R"({"level":)" + std::to_string(savedLevel) +
                                           R"(,"totalStars":0,"money":0,"lastEarned":0,"keys":0})");
    }
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    scene.setFixedDeltaTime(kStep);
    buildCharacter();
    buildDrill();
  }
  ~GameplayScene() {
    QUOSK::PlayerStats::PlayerStatistics::resetForTests();
    SettingsController::canSound = true;
    QUOSK::Vibrator::Vibrator::canVibrate = true;
  }

  // A cob template assembled from a ring pattern, through the game's own cob
  // assembly.
  CornController* cob(const CobShape& shape = {}) {
    const std::string name = "cob " + std::to_string(cobs_++) + " " + shape.rings;
    Game::GameContent content;
    content.seedData["test"].characterTag = kTeethTag;
    content.placement.mouth = Vector3(0);
    content.placement.lead = kFirstRingTravel + 0.07f;
    content.placement.waitOffset = Vector3(0, 2, 0);
    content.placement.radius = 0.3f;
    Game::ParticleDef& burst = content.effects.seedBurst;
    burst.loop = false;
    burst.speed = 2.0f;
    if (seedClip) {
      content.clips["crunch"] = seedClip;
      content.sounds["crunch"].volume = 1;
    }
    Game::CobDef& def = content.cobs[name];
    def.angularSpeed = shape.angularSpeed;
    def.cornSpeed = shape.cornSpeed;
    def.appearTime = shape.appearTime;
    def.accelerationTime = shape.accelerationTime;
    def.decelerationTime = shape.decelerationTime;
    def.appear = Platform::AnimationCurve::linear(0, 0, 1, 1);
    for (char kind : shape.rings) {
      const std::string slice = std::string(1, kind) + std::to_string(shape.seedsPerRing);
      Game::SliceDef& sliceDef = content.slices[slice];
      sliceDef.length = kRingSpacing;
      sliceDef.radius = 0.3f;
      sliceDef.isObstacle = kind == 'o';
      if (kind != '.') {
        const std::string seed(1, kind);
        Game::SeedDef& seedDef = content.seeds[seed];
        seedDef.kind = kind == 'o'   ? Game::SeedKind::Obstacle
                       : kind == 'p' ? Game::SeedKind::Peel
                                     : Game::SeedKind::Seed;
        seedDef.data = "test";
        seedDef.scale = Vector3(1);
        seedDef.colliderRadius = 0.05f;
        if (seedClip) seedDef.sound = "crunch";
        sliceDef.rings = {{seed, shape.seedsPerRing, 0, kRingSpacing * 0.5f}};
      }
      def.slices.push_back({slice, 1});
    }
    const float length = kRingSpacing * static_cast<float>(shape.rings.size());
    content.placement.coreLength = length;
    const float travel = shape.travel >= 0 ? shape.travel : kFirstRingTravel + length;
    def.overrun = travel - content.placement.lead - length;
    return Game::buildCobs(assembly, content).at(name);
  }

  void addLevel(std::vector<CornController*> cobs, std::string title = "") {
    Level l;
    l.title = std::move(title);
    for (CornController* c : cobs) l.cornReferences.emplace_back(c);
    levels->push_back(std::move(l));
  }

  // The level object as the game builds it (with its vibrator), then
  // activated: its creation hook loads the first cob. `configure` sets tuning
  // first.
  LevelController* start(const std::function<void(LevelController&)>& configure = {}) {
    Game::LevelTuningDef tuning;
    tuning.heatingSpeed = 0.5f;
    tuning.coolingSpeed = -0.25f;
    tuning.heatThreshold = 0.5f;
    tuning.vibrateTimings = {0, 40, 20};
    level = Game::buildLevel(assembly, levels, tuning, character, drill);
    levelObject = &level->gameObject();
    if (configure) configure(*level);
    levelObject->setActive(true);
    if (log) log->attach(scene);
    return level;
  }

  // The game's screen over the started level (see the layout above), built by
  // the game's interface assembly from the definitions of interfaceDef().
  Interface ui;
  Interface& buildInterface() {
    Platform::Screen::resetSize();
    if (!camera) camera = Game::buildCamera(assembly, Game::CameraDef{});
    const Game::InterfaceParts parts =
        Game::buildInterface(assembly, interfaceDef(), Game::EffectsDef{}, *level, camera);
    const auto in = [](const std::map<std::string, GameObject*>& named, const char* name) {
      return named.at(name);
    };
    ui.windows = parts.windows;
    ui.menuWindow = parts.menuWindow->getComponent<Window_Menu>();
    ui.gameplayWindow = parts.gameplayWindow->getComponent<Window_Gameplay>();
    ui.resultWindow = parts.resultWindow->getComponent<Window_Result>();
    ui.gameplayCanvas = parts.gameplayWindow->getComponent<Platform::Canvas>();
    ui.resultCanvas = parts.resultWindow->getComponent<Platform::Canvas>();
    GameObject* panel = in(parts.menu, "Settings Panel");
    ui.settings = panel->getComponent<SettingsController>();
    ui.settingsPanel = panel->getComponent<Platform::RectTransform>();
    ui.vibroIcon = in(parts.menu, "Vibro Switch")->getComponent<Platform::Image>();
    ui.soundIcon = in(parts.menu, "Sound Switch")->getComponent<Platform::Image>();
    ui.waiting = in(parts.menu, "Start");
    ui.startButton = ui.waiting->getComponent<Corn::UI::StartLevelButtonController>();
    ui.levelLabel = in(parts.menu, "Level Label")->getComponent<Platform::TextLabel>();
    ui.tapArea = parts.tapArea;
    ui.tapGraphic = in(parts.gameplay, "Tap Area")->getComponent<Corn::UI::TapAreaGraphic>();
    GameObject* score = in(parts.gameplay, "Score Value");
    ui.score = score->getComponent<Corn::UI::ScoreCounter>();
    ui.scoreLabel = score->getComponent<Platform::TextLabel>();
    ui.indicator =
        in(parts.gameplay, "Level Indicator")->getComponent<Corn::UI::LevelIndicatorController>();
    ui.iconData = ui.indicator->cornIndicatorTemplate->data;
    ui.result = parts.resultWindow->getComponent<Corn::UI::ResultCanvasController>();
    ui.winGroup = in(parts.result, "Win")->getComponent<Platform::UIGroup>();
    ui.failGroup = in(parts.result, "Fail")->getComponent<Platform::UIGroup>();
    ui.resultScore = in(parts.result, "Result Score")->getComponent<Platform::TextLabel>();
    Game::activate(*character, *level, parts);
    return ui;
  }

  // The interface's definitions: the layout above, elements placed by their
  // centres in screen pixels on a 1080x1920 reference at scale 1.
  static Game::UiDef interfaceDef() {
    Game::UiDef def;
    def.referenceResolution = {1080, 1920};
    const auto at = [](const char* name, Platform::Vector2 centre, Platform::Vector2 size) {
      Game::ElementDef e;
      e.name = name;
      e.anchorMin = e.anchorMax = {0, 0};
      e.position = centre;
      e.size = size;
      return e;
    };
    const auto fullScreen = [](const char* name) {
      Game::ElementDef e;
      e.name = name;
      e.anchorMin = {0, 0};
      e.anchorMax = {1, 1};
      e.size = {0, 0};
      return e;
    };
    const auto label = [&](const char* name, Platform::Vector2 centre) {
      Game::ElementDef e = at(name, centre, {400, 80});
      e.text.emplace();
      return e;
    };
    const auto button = [&](const char* name, Platform::Vector2 centre, Platform::Vector2 size) {
      Game::ElementDef e = at(name, centre, size);
      e.image.emplace();
      e.raycastTarget = true;
      return e;
    };

    Game::WindowDef& menu = def.windows["menu"];
    menu.sortingOrder = 2;
    Game::ElementDef start = at("Start", {540, 400}, {600, 200});
    start.children = {label("Level Label", {300, 100})};
    menu.elements.push_back(start);
    menu.elements.push_back(button("Settings Button", Interface::settingsAt, {120, 120}));
    // The panel hangs from the settings corner and opens by growing to full size.
    Game::ElementDef panel = at("Settings Panel", {980, 1620}, {120, 240});
    panel.tween = "panel";
    panel.children = {button("Vibro Switch", {60, 180}, {100, 100}),
                      button("Sound Switch", {60, 60}, {100, 100})};
    menu.elements.push_back(panel);
    Game::TweenDef& tween = def.tweens["panel"];
    for (float to : {1.0f, 0.0f}) {
      Game::TweenEntryDef grow;
      grow.change = Vector3(to, to, to);
      grow.duration = 0.1f;
      tween.groups.push_back({{grow}});
    }

    Game::WindowDef& gameplay = def.windows["gameplay"];
    gameplay.elements = {label("Score Value", {540, 1800}), fullScreen("Tap Area"),
                         at("Level Indicator", {540, 1700}, {600, 80})};

    Game::WindowDef& result = def.windows["result"];
    result.sortingOrder = 1;
    for (const char* name : {"Win", "Fail"}) {
      Game::ElementDef group = fullScreen(name);
      group.children = {fullScreen(name[0] == 'W' ? "Win Tap" : "Fail Tap")};
      result.elements.push_back(group);
    }
    result.elements.push_back(label("Result Score", {540, 1200}));

    def.sprites["regular"];
    def.sprites["gathered"];
    def.cornIndicator.regularSprite = "regular";
    def.cornIndicator.gatheredSprite = "gathered";
    def.cornIndicator.elementFadeTime = Interface::iconFadeTime;
    def.cornIndicator.iconFadeTime = Interface::iconFadeTime;
    def.cornIndicator.poolCapacity = 4;
    def.cornIndicator.iconSize = {60, 60};
    def.result.fadeInTime = def.result.fadeOutTime = Interface::fadeTime;
    def.cornToUpMultiplier = 10;
    def.settingsOffColor = Platform::Color(0.4f, 0.4f, 0.4f, 1);
    return def;
  }

  // Pointer input, fed before the next step.
  Platform::Input& input() { return driver.input(); }
  // A finger goes down (or up) and one frame runs.
  void press(int finger, Platform::Vector2 at = Interface::emptyAt) {
    input().touchBegan(finger, at);
    step();
  }
  void lift(int finger, Platform::Vector2 at = Interface::emptyAt) {
    input().touchEnded(finger, at);
    step();
  }
  void tap(Platform::Vector2 at = Interface::emptyAt, int finger = 0) {
    press(finger, at);
    lift(finger, at);
  }

  // The game's own event log, attached by start() once the level is live; a
  // bench resets it to keep its allocations out of the frame.
  std::string logText;
  std::unique_ptr<Game::EventLog> log =
      std::make_unique<Game::EventLog>(Game::EventLog::into(logText));

  // The log's lines since the last take, without their frame numbers (the
  // tests leave them at 0) and without the "heat" lines, which come on every
  // frame the heat moves and would bury the events the tests order; a test
  // on the heat reads the level's heat or subscribes to its event.
  std::vector<std::string> take() {
    std::vector<std::string> out = lines();
    logText.clear();
    return out;
  }
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < logText.size()) {
      size_t end = logText.find('\n', at);
      if (end == std::string::npos) end = logText.size();
      const size_t space = logText.find(' ', at);
      const size_t from = space < end ? space + 1 : at;
      std::string line = logText.substr(from, end - from);
      if (line.rfind("heat ", 0) != 0) out.push_back(std::move(line));
      at = end + 1;
    }
    return out;
  }

  CornController* corn() const { return level ? level->Corn() : nullptr; }

  void step(int frames = 1) { driver.step(frames); }
  bool runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    return driver.runUntil(done, maxFrames);
  }
  // One frame for onCornSpawned, Appear, and frames until the cob is in place.
  bool appear() {
    step();
    CornController* c = corn();
    if (!c) return false;
    c->Appear();
    return runUntil([c] { return c->IsReady(); });
  }
  // Play, and frames until the teeth engage.
  bool play() {
    CornController* c = corn();
    if (!c) return false;
    c->Play();
    return runUntil([c] { return c->CurrentState() == CornController::State::Spin; });
  }
  bool teethOn() const { return teeth->enabled(); }

  // "_Heat" as a tooth's renderer carries it, and whether it is drawn.
  static float heatOf(const ToothController* t) { return t->renderer->effectiveFloat("_Heat"); }
  static bool shown(const ToothController* t) { return t->renderer->enabled(); }

 private:
  // The character as the game builds it, from a small definition: the five
  // base states and the two additive ones, the eating trigger a thin wall at
  // x = 0 across a 1 x 1 section, three tinted and sixteen loose teeth, one
  // hit effect.
  void buildCharacter() {
    Game::CharacterDef def;
    def.position = Vector3(0);
    for (const char* s : {"Idle", "Eat", "Bite", "Win", "Fail"}) def.states.push_back({s, 0, 1.0f});
    for (const char* s : {"Empty", "PreFail"}) def.states.push_back({s, 1, 1.0f});
    def.biteFade = def.idleFade = def.winFade = def.failFade = 0.1f;
    def.preFailFade = 0.2f;
    def.teeth = 3;
    def.looseTeeth = 16;
    def.teethThickness = 0.04f;
    def.hitEffects = {"hit"};
    Game::EffectsDef effects;
    effects.particles["hit"];
    Game::CobPlacementDef place;
    place.mouth = Vector3(0);
    place.radius = 0.1f;  // the teeth reach 1 across
    character = Game::buildCharacter(assembly, def, place, kTeethTag, effects);
    characterObject = &character->gameObject();
    teeth = character->colliders.front()->gameObject().getComponent<Platform::BoxCollider>();
    animator = character->animator.get();
    hitEffect = character->_hitEffect.front().get();
    for (const auto& t : character->teeth) tintTeeth.push_back(t.get());
    for (const auto& t : character->dynamicTeeth) looseTeeth.push_back(t.get());
    characterObject->setActive(true);
  }

  void buildDrill() {
    Game::DrillDef def;
    def.offset = Vector3(-1, 0, 0);
    def.rotationAxis = Vector3(1, 0, 0);
    drill = Game::buildDrill(assembly, def);
    bit = drill->bitAndChuck.get();
  }

  int cobs_ = 0;
};

}  // namespace GameplayTest
