// The authored content of the game as plain data, read from the JSON files of
// a content folder (ContentLoader) and turned into scene objects by the scene
// assembly (GameScene). Names tie the files together: a level lists cob
// recipes by name, a cob lists slices, a slice rings of seed templates, a
// seed template its seed data and its sound. Every value has the default a
// missing member takes.
//
// Files of a content folder:
//   levels.json   the level list (each level: a title and its cobs)
//   cobs.json     cob recipes: slices with lengths, spin and travel speeds,
//                 appear, acceleration and deceleration times and curves
//   seeds.json    seed data, seed / obstacle / peel templates, slice data
//                 and slices (rings of seeds)
//   scene.json    camera, the level controller's tuning, the cob's place in
//                 front of the teeth, the character and the drill
//   effects.json  the seed burst, the hit effects, the effect pool, confetti
//   sounds.json   the sounds and their WAV files (sounds/*.wav)
//   ui.json       the interface: canvas, windows and their elements, the
//                 level indicator, the result screen's fades, tween sequences
//   analytics.json (optional) the analytics collector; without the file the
//                 game sends to none
//
// Kinds (meshes, eases, alignments, fills, tween and loop kinds, effect
// types) are enums from here on: the loader reads them by the name tables
// beside each enum (Platform/EnumNames.hpp), so no name reaches the scene.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/TweenAppendSequence.hpp"
#include "feedback/VFXtypes.hpp"
#include "platform/Curve.hpp"
#include "platform/EnumNames.hpp"
#include "platform/Math.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/Alignment.hpp"
#include "platform/ui/Image.hpp"

namespace Game {

// The primitive a drawn part or a seed is made of.
enum class MeshKind { Sphere, Box, Cylinder, Capsule };
inline constexpr Platform::EnumName<MeshKind> kMeshKindNames[]{{MeshKind::Sphere, "sphere"},
                                                               {MeshKind::Box, "box"},
                                                               {MeshKind::Cylinder, "cylinder"},
                                                               {MeshKind::Capsule, "capsule"}};
constexpr std::span<const Platform::EnumName<MeshKind>> enumNames(MeshKind) {
  return kMeshKindNames;
}

// ---- seeds.json ------------------------------------------------------------

struct SeedDataDef {
  std::string characterTag = "Teeth";
  Platform::Vector3 upVector{0, 1, 0};
  Platform::Color color{1, 0.8f, 0.2f, 1};
  float metallic = 0.1f;
  float smoothness = 0.6f;
};

enum class SeedKind { Seed, Obstacle, Peel };
inline constexpr Platform::EnumName<SeedKind> kSeedKindNames[]{
    {SeedKind::Seed, "seed"}, {SeedKind::Obstacle, "obstacle"}, {SeedKind::Peel, "peel"}};
constexpr std::span<const Platform::EnumName<SeedKind>> enumNames(SeedKind) {
  return kSeedKindNames;
}

struct SeedDef {
  SeedKind kind = SeedKind::Seed;
  std::string data;  // a seedData name
  MeshKind mesh = MeshKind::Sphere;
  Platform::Vector3 scale{0.2f, 0.2f, 0.2f};
  float colliderRadius = 0.08f;
  std::string sound;  // a sounds.json name; empty: silent
  float peelSpeed = 0.1f;
};

struct SliceDataDef {
  Platform::Color swingColor{1, 1, 1, 1};
  float swingMetallic = 0;
  float swingSmoothness = 0;
};

// One ring of seeds around the cob, laid out by a SliceGenerator.
struct RingDef {
  std::string seed;  // a seeds name
  int count = 0;
  float angularOffset = 0;  // degrees
  float offset = 0;         // along the cob, within the slice
};

struct SliceDef {
  std::vector<RingDef> rings;  // empty: a gap
  float length = 0.2f;         // along the cob
  float radius = 0.5f;         // of the rings
  std::string data;            // a sliceData name, optional
  bool isObstacle = false;
};

// ---- cobs.json -------------------------------------------------------------

struct CobPart {
  std::string slice;
  int length = 1;
};

struct CobDef {
  std::vector<CobPart> slices;  // front first: the order the teeth meet them
  float angularSpeed = 240;     // degrees per second
  float cornSpeed = 0.6f;       // world units per second
  float appearTime = 0.6f;
  float accelerationTime = 0.3f;
  float decelerationTime = 0.4f;
  Platform::AnimationCurve appear = Platform::AnimationCurve::easeInOut(0, 0, 1, 1);
  Platform::AnimationCurve acceleration = Platform::AnimationCurve::linear(0, 0, 1, 1);
  Platform::AnimationCurve deceleration = Platform::AnimationCurve::linear(0, 1, 1, 0);
  // Travel past the point where the last slice has passed the teeth.
  float overrun = 0.3f;
};

// ---- levels.json -----------------------------------------------------------

struct LevelDef {
  std::string title;
  std::vector<std::string> cobs;
};

// ---- scene.json ------------------------------------------------------------

struct CameraDef {
  Platform::Vector3 position{0, 1.1f, -6.5f};
  Platform::Vector3 eulerAngles{8, 0, 0};
  float fieldOfView = 42;
  // Screens narrower than this (width over height) widen the view so the
  // character is framed as on this shape, the 9:16 phone the scene is
  // authored on, and stays clear of the interface's side margins on tall
  // phones; 0 keeps the vertical view fixed.
  float keepWidthBelowAspect = 9.0f / 16.0f;
  Platform::Color background{0.55f, 0.78f, 0.93f, 1};
  int shakePower = 1;
};

struct LevelTuningDef {
  float heatingSpeed = 0.18f;
  float coolingSpeed = -0.3f;
  float heatThreshold = 0.75f;
  std::vector<int64_t> vibrateTimings{0, 30, 40};
};

// Where cobs stand: the point of the mouth the teeth bite at, the gap from
// the cob's front slice to the teeth when it has appeared, and where a
// loaded cob waits relative to its start position.
struct CobPlacementDef {
  Platform::Vector3 mouth{0, 0, 0};
  float lead = 0.25f;
  Platform::Vector3 waitOffset{-3.5f, 0, 0};
  float radius = 0.55f;  // of the cob's core, for the teeth's reach
  // Every cob's core is this long, whatever its recipe: the drill holds the
  // back end at a fixed offset, and the part no slice covers is bare cob.
  float coreLength = 3.0f;
  Platform::Color coreColor{0.96f, 0.9f, 0.62f, 1};
};

struct PartDef {     // one drawn piece of a model
  std::string name;  // empty: the mesh's name
  MeshKind mesh = MeshKind::Sphere;
  Platform::Vector3 position{0, 0, 0};
  Platform::Vector3 eulerAngles{0, 0, 0};
  Platform::Vector3 scale{1, 1, 1};
  Platform::Color color{1, 1, 1, 1};
  float metallic = 0;
  float smoothness = 0.4f;
};

struct AnimationStateDef {
  std::string name;
  int layer = 0;
  float length = 1;
  bool loop = true;
};

struct CharacterDef {
  Platform::Vector3 position{0, 0, 1.2f};
  std::vector<PartDef> body;  // stays put
  // Moves with the head as the character is posed; a part named "Mouth"
  // opens and closes.
  std::vector<PartDef> face;
  // The head carries blend shapes; the weights are authored per shape.
  PartDef head;
  std::vector<std::pair<std::string, float>> blendShapes;
  std::vector<AnimationStateDef> states;
  std::string idleState = "Idle", eatState = "Eat", biteState = "Bite", winState = "Win",
              failState = "Fail", additiveEmptyState = "Empty", preFailState = "PreFail";
  float biteFade = 0.1f, idleFade = 0.15f, winFade = 0.2f, failFade = 0.2f;
  float preFailFade = 0.4f;
  Platform::AnimationCurve additiveLayerWeight = Platform::AnimationCurve::linear(0, 0, 1, 1);
  // Teeth: the row that takes the heat tint, and the loose ones that can be
  // knocked out after a lost cob.
  PartDef tooth;
  int teeth = 4;
  int looseTeeth = 6;
  float teethSpacing = 0.16f;
  Platform::Vector3 teethRow{0, 0.62f, -0.45f};  // centre of the row, in the character's space
  float teethThickness = 0.06f;                  // along the cob, of the eating trigger
  std::vector<std::string> hitEffects;           // effects.json particle names
};

struct DrillDef {
  Platform::Vector3 offset{-2.4f, 0, 0};
  Platform::Vector3 rotationAxis{0, 1, 0};
  std::vector<PartDef> body;
  std::vector<PartDef> bit;
};

// ---- effects.json ----------------------------------------------------------

struct ParticleDef {
  float lifetimeMin = 0.4f, lifetimeMax = 0.7f;
  float sizeMin = 0.06f, sizeMax = 0.12f;
  float speed = 2;
  Platform::Color color{1, 0.85f, 0.3f, 1};
  // When set, each particle takes a random colour of it instead of `color`.
  std::optional<Platform::Gradient> colors;
  float gravity = 0.5f;
  float rate = 0;      // particles per second while playing; 0 for bursts
  int burst = 0;       // particles at each play
  float duration = 1;  // seconds of one playback
  bool loop = false;
  float shapeRadius = 0.1f;
  int maxParticles = 200;
};

struct EffectDef {  // one pooled effect
  QUOSK::Visual::VFXtypes::VFXTypes type = QUOSK::Visual::VFXtypes::VFXTypes::spray;
  float duration = 1;
  ParticleDef particles;
  bool paintable = true;
};

struct EffectsDef {
  ParticleDef seedBurst;
  std::map<std::string, ParticleDef> particles;  // named: hit effects, fire
  std::map<std::string, EffectDef> pool;         // the effect pool's templates
  Platform::Gradient defaultGradient;
  ParticleDef confetti;
  float confettiOffset = 0.4f;
};

// ---- sounds.json -----------------------------------------------------------

struct SoundDef {
  std::string file;  // relative to the content folder
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
};

// ---- ui.json ---------------------------------------------------------------

struct TextDef {
  std::string text;
  float size = 48;
  std::string font = "DejaVuSans-Bold";
  Platform::Color color{1, 1, 1, 1};
  Platform::Alignment alignment = Platform::Alignment::MiddleCenter;
};

struct ImageDef {
  std::string sprite;  // a sprites name; empty: a plain rectangle
  Platform::Color color{1, 1, 1, 1};
  std::optional<Platform::Image::FillMethod> fill;  // none: the image's own default
  float fillAmount = 1;
};

// One interface element: a rectangle placed by anchors on its parent, with
// an optional image and label, and children.
struct ElementDef {
  std::string name;
  Platform::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Platform::Vector2 pivot{0.5f, 0.5f};
  Platform::Vector2 position{0, 0};
  Platform::Vector2 size{100, 100};
  bool active = true;
  bool raycastTarget = false;
  std::optional<ImageDef> image;
  std::optional<TextDef> text;
  std::string tween;  // a tweens name played by the element's own player
  std::vector<ElementDef> children;
};

struct WindowDef {
  int sortingOrder = 0;
  std::vector<ElementDef> elements;
};

struct TweenEntryDef {
  QUOSK::Animations::TweenAppendSequence::AnimTypes type =
      QUOSK::Animations::TweenAppendSequence::AnimTypes::scale;
  Platform::Ease ease = Platform::Ease::OutQuad;
  Platform::Vector3 change{0, 0, 0};
  float duration = 0.2f;
  float delay = 0;
  Platform::LoopType loopType = Platform::LoopType::Restart;
  int loops = 0;
  Platform::Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
  bool incremental = false;
};

struct TweenGroupDef {
  std::vector<TweenEntryDef> entries;
  Platform::Vector3 startScale{0, 0, 0};
};

struct TweenDef {
  std::vector<TweenGroupDef> groups;
  bool byScript = true;
  bool hasScale = true, hasMovement = false, hasRotation = false, hasColor = false;
};

struct CornIndicatorDef {
  std::string regularSprite, gatheredSprite;  // sprites names
  Platform::Color color{1, 1, 1, 1};
  float elementFadeTime = 0.25f;
  float iconFadeTime = 0.15f;
  int poolCapacity = 6;
  Platform::Vector2 iconSize{64, 64};
  float spacing = 16;
};

struct ResultFadeDef {
  float fadeInTime = 0.4f;
  float fadeOutTime = 0.3f;
  Platform::AnimationCurve fadeIn = Platform::AnimationCurve::linear(0, 0, 1, 1);
  Platform::AnimationCurve fadeOut = Platform::AnimationCurve::linear(0, 1, 1, 0);
};

struct SpriteDef {
  // "generated/rounded", "generated/circle", or a PNG file in the content
  // folder ("sprites/cob.png").
  std::string texture;
};

struct UiDef {
  Platform::Vector2 referenceResolution{1080, 1920};
  // screenMatchMode: "expand" (the default) fits the whole reference inside
  // any screen shape, so authored sizes and margins hold from a 20:9 phone to
  // a 4:3 tablet; "matchWidthOrHeight" blends by matchWidthOrHeight instead.
  bool expand = true;
  float matchWidthOrHeight = 0.5f;
  std::map<std::string, SpriteDef> sprites;
  std::map<std::string, WindowDef> windows;  // menu, gameplay, result, settings
  std::map<std::string, TweenDef> tweens;
  CornIndicatorDef cornIndicator;
  ResultFadeDef result;
  int cornToUpMultiplier = 8;
  Platform::Color scoreDoneColor{0.45f, 0.95f, 0.35f, 1};
  float heatMaxHeight = 600;
  Platform::Gradient heatGradient;
  Platform::Color settingsOffColor{0.5f, 0.5f, 0.5f, 1};
};

// ---- analytics.json ------------------------------------------------------

struct AnalyticsDef {
  std::string collectorUrl;  // where analytics events are posted; empty: nowhere
};

// ---- the whole folder ------------------------------------------------------

struct GameContent {
  std::string folder;
  std::map<std::string, SeedDataDef> seedData;
  std::map<std::string, SeedDef> seeds;
  std::map<std::string, SliceDataDef> sliceData;
  std::map<std::string, SliceDef> slices;
  std::map<std::string, CobDef> cobs;
  std::vector<LevelDef> levels;
  CameraDef camera;
  LevelTuningDef tuning;
  CobPlacementDef placement;
  CharacterDef character;
  DrillDef drill;
  EffectsDef effects;
  std::map<std::string, SoundDef> sounds;
  // The sounds' samples, read with their files.
  std::map<std::string, std::shared_ptr<const Platform::AudioClip>> clips;
  UiDef ui;
  AnalyticsDef analytics;
};

}  // namespace Game
