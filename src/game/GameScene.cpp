// Sections: meshes and materials; seeds, slices and cobs; character; drill;
// effects; interface; the pieces (GameAssembly.hpp); the whole scene.
#include "game/GameScene.hpp"

#include "game/GameAssembly.hpp"

#include <cmath>
#include <map>
#include <memory>

#include "analytics/SDKInit.hpp"
#include "animation/AnimationSettingsObject.hpp"
#include "animation/TweenAppendSequence.hpp"
#include "character/BlendShapeController.hpp"
#include "character/CharacterController.hpp"
#include "character/ToothController.hpp"
#include "feedback/CameraControll.hpp"
#include "feedback/PlacingConfetti.hpp"
#include "feedback/SoundManager.hpp"
#include "feedback/VFX.hpp"
#include "feedback/VFXController.hpp"
#include "feedback/Vibrator.hpp"
#include "game/CharacterPose.hpp"
#include "game/GameSounds.hpp"
#include "game/content/ContentLoader.hpp"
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
#include "platform/GameObject.hpp"
#include "platform/Scene.hpp"
#include "platform/animator/Animator.hpp"
#include "platform/animator/AnimatorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshFilter.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/HorizontalLayoutGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UIGroup.hpp"
#include "ui/CanvasGroupParticles.hpp"
#include "ui/CornIndicatorController.hpp"
#include "ui/CornIndicatorData.hpp"
#include "ui/HeatBar.hpp"
#include "ui/HiddenWhileWindowShown.hpp"
#include "ui/LevelIndicatorController.hpp"
#include "ui/NonDrawingGraphic.hpp"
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

namespace Game {

using namespace Platform;
using namespace Corn::LevelSystem;

// The names here are the keys that buildInterface() and buildSounds() look up in the maps of built
// elements. A name that is absent there raises no error: its block is skipped or a null pointer is
// stored. So a name changed in the lookups has to change here too. The table is built on the first
// call, and the returned reference stays valid for the rest of the program.
const std::vector<std::pair<std::string, std::vector<std::string>>>& requiredElements() {
  static const std::vector<std::pair<std::string, std::vector<std::string>>> names{
      {"menu",
       {"Start", "Level Label", "Settings Button", "Settings Panel", "Vibro Switch",
        "Sound Switch"}},
      {"gameplay",
       {"Tap Area", "Score Value", "Multiplier", "Progress", "Check Mark", "Heat Fill",
        "Level Indicator"}},
      {"result", {"Win", "Fail", "Win Tap", "Fail Tap", "Result Score"}},
  };
  return names;
}

namespace {

// ---- meshes and materials --------------------------------------------------

// One mesh per primitive for the whole scene: the renderer draws every copy
// of a mesh in one call, so seeds, caps and body parts that share a
// primitive cost one draw call together.
class Meshes {
 public:
  std::shared_ptr<Mesh> get(MeshKind kind) {
    // The reference is to the map's own slot, so filling `m` below fills the cache. operator[]
    // creates an empty slot for a kind seen for the first time, and that null is what triggers the
    // build. Everyone asking for a kind gets the same mesh, so changing a returned mesh would
    // change it for all its users.
    auto& m = meshes_[kind];
    if (!m) {
      switch (kind) {
        case MeshKind::Box:
          m = Mesh::box();
          break;
        case MeshKind::Cylinder:
          m = Mesh::cylinder(0.5f, 2.0f, 32);
          break;
        case MeshKind::Capsule:
          m = Mesh::capsule(0.5f, 2.0f, 16, 6);
          break;
        case MeshKind::Sphere:
          m = Mesh::sphere(0.5f, 14, 10);
          break;
      }
      m->name = std::string(Platform::enumName(kind));
    }
    return m;
  }

 private:
  std::map<MeshKind, std::shared_ptr<Mesh>> meshes_;
};

// Makes a new material on every call, even for equal arguments. Sharing happens only where one
// object's material is reused, as with the seed templates, which are made once per seed name.
std::shared_ptr<Material> material(const std::string& name, const Color& color, float metallic,
                                   float smoothness) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = color;
  m->metallic = metallic;
  m->smoothness = smoothness;
  return m;
}

// Builds one visible piece from its definition. Position, angles and scale are local to `parent`,
// so a scaled parent scales the piece as well. The mesh comes from the shared cache while the
// material is the piece's own, and a definition without a name is called after its mesh kind.
GameObject* part(Scene& scene, Meshes& meshes, const PartDef& def, Transform* parent) {
  GameObject* o = scene.createObject(
      def.name.empty() ? std::string(Platform::enumName(def.mesh)) : def.name, parent);
  o->transform().setLocalPosition(def.position);
  o->transform().setLocalEulerAngles(def.eulerAngles);
  o->transform().setLocalScale(def.scale);
  o->addComponent<MeshFilter>(meshes.get(def.mesh));
  o->addComponent<MeshRenderer>()->setSharedMaterial(
      material(o->name, def.color, def.metallic, def.smoothness));
  return o;
}

// Overwrites the emitter's settings from the definition, so callers that want something different
// set it after this call: the cob's burst clears its rate, and the confetti emitters replace the
// sphere shape with a cone. Nothing plays by itself, since playOnAwake is off.
void configure(ParticleSystem& ps, const ParticleDef& def) {
  // A zero or very short duration in content is raised to the system's minimum.
  ps.main.duration = std::max(def.duration, ParticleSystem::minDuration);
  ps.main.loop = def.loop;
  ps.main.startLifetime = ParticleValue::between(def.lifetimeMin, def.lifetimeMax);
  ps.main.startSpeed = def.speed;
  ps.main.startSize = ParticleValue::between(def.sizeMin, def.sizeMax);
  // A set of colours, when content gives one, takes precedence over the single colour.
  ps.main.startColor =
      def.colors ? ParticleColor::randomColor(*def.colors) : ParticleColor(def.color);
  ps.main.gravityModifier = def.gravity;
  // In world space the particles already emitted stay where they are when the emitter moves on,
  // which matters for an emitter carried by a moving cob.
  ps.main.simulationSpace = ParticleSimulationSpace::World;
  ps.main.playOnAwake = false;
  ps.main.maxParticles = def.maxParticles;
  ps.emission.rateOverTime = def.rate;
  // Cleared first, so that configuring the same system twice does not add a second burst. At most
  // one burst results, at time zero, and a count of zero gives none.
  ps.emission.bursts.clear();
  if (def.burst > 0) ps.emission.bursts.push_back({0.0f, def.burst});
  ps.shape.kind = ParticleShapeKind::Sphere;
  ps.shape.radius = def.shapeRadius;
}

// ---- seeds, slices and cobs ------------------------------------------------

class CobBuilder {
 public:
  // Keeps references, not copies, so the scene, the mesh cache and the content must outlive the
  // builder. Its seed and slice maps last as long as it does: cobs made by one builder share
  // templates, while a second builder would make new ones.
  CobBuilder(Scene& scene, Meshes& meshes, const GameContent& content)
      : scene_(scene), meshes_(meshes), content_(content) {}

  // Builds one cob template: motion settings first, then core and caps, the burst, and last the
  // generator, which is run only when its slices, caps and offset are all set. The cob's front end
  // is at the local origin and its body extends towards negative x.
  CornController* cob(const std::string& name, const CobDef& def) {
    const CobPlacementDef& place = content_.placement;
    GameObject* root = scene_.createTemplate("Cob " + name);
    root->addComponent<Rigidbody>()->setKinematic(true);
    auto* c = root->addComponent<CornController>();
    // The cob lies and travels along x, so this axis has to agree with the core's rotation, the
    // offsets below and the rotation axis of the rings in slice().
    c->rotationAxis = Vector3(1, 0, 0);
    c->angularSpeed = def.angularSpeed;
    c->cornSpeed = def.cornSpeed;
    c->appearTime = def.appearTime;
    c->accelerationTime = def.accelerationTime;
    c->decelerationTime = def.decelerationTime;
    c->appear = def.appear;
    c->acceleration = def.acceleration;
    c->deceleration = def.deceleration;
    const CobMeasure m = measureCob(content_, def);
    // The travel is worked out from the mouth. With the mouth at x = 0, a lead of 3, a measured
    // length of 7 and an overrun of 1, the start is x = -3 and the end is -3 + 3 + 7 + 1 = 8. The
    // front reaches the mouth after the lead, and the back end has passed it by the overrun when
    // the cob stops.
    c->startOffset = place.mouth - Vector3(place.lead, 0, 0);
    c->preStartOffset = c->startOffset + place.waitOffset;
    c->endOffset = c->startOffset + Vector3(place.lead + m.length + def.overrun, 0, 0);

    // The bare cob under the seeds, from the front end back, and its caps.
    PartDef core;
    core.name = "Core";
    core.mesh = MeshKind::Cylinder;
    // The cylinder is centred on its own origin, so moving it back by half its length puts the
    // front end at x = 0 and the back end at -coreLength. The quarter turn about z lays its
    // upright axis along x.
    core.position = Vector3(-place.coreLength * 0.5f, 0, 0);
    core.eulerAngles = Vector3(0, 0, 90);
    // The core is nine tenths of the placement radius, so that it stays beneath the seeds. The
    // cylinder mesh has a diameter of 1 and a height of 2, hence the full diameter but only half
    // the length in the scale: a coreLength of 10 needs a y scale of 5.
    const float d = place.radius * 2 * 0.9f;
    core.scale = Vector3(d, place.coreLength * 0.5f, d);
    core.color = place.coreColor;
    core.smoothness = 0.3f;
    part(scene_, meshes_, core, &root->transform());
    // The caps copy the core's colour and smoothness, then undo its turn. The sphere has a
    // diameter of 1, so it matches the core across and is flattened to half that along x.
    PartDef cap = core;
    cap.mesh = MeshKind::Sphere;
    cap.eulerAngles = Vector3(0);
    cap.scale = Vector3(d * 0.5f, d, d);
    cap.name = "Front Cap";
    cap.position = Vector3(0);
    GameObject* front = part(scene_, meshes_, cap, &root->transform());
    cap.name = "Back Cap";
    GameObject* back = part(scene_, meshes_, cap, &root->transform());

    GameObject* burst = scene_.createObject("Seed Burst", &root->transform());
    auto* ps = burst->addComponent<ParticleSystem>();
    configure(*ps, content_.effects.seedBurst);
    // Overrides the rate that configure() has just copied from content, so this emitter never
    // streams on its own; this line must stay after that call.
    ps->emission.rateOverTime = 0;
    c->particleSystem = ps;

    auto* generator = root->addComponent<CornGenerator>();
    for (const CobPart& p : def.slices) {
      // A slice name that content does not define gives null and is left out of the cob, without
      // an error. The length stored is the one given for this cob's part, not the slice's own.
      if (CornSlice* s = slice(p.slice)) generator->_level.push_back({s, p.length});
    }
    generator->forwardCap = &front->transform();
    generator->backwardCap = &back->transform();
    // The stretch of core that the slices leave bare, as a negative x offset. With a core of 10
    // and slices measuring 7 it is -3, which counted from the slices' end at -7 gives the core's
    // end at -10.
    generator->backwardOffset = Vector3(-(place.coreLength - m.length), 0, 0);
    AssembleCorn(*generator);
    return c;
  }

 private:
  // Returns the template for a seed name, building it on first use. Unlike slice(), it does not
  // tolerate an unknown name: at() throws std::out_of_range. Every ring that names the same seed
  // shares the one template, with its mesh, material and data.
  GameObject* seed(const std::string& name) {
    if (auto found = seeds_.find(name); found != seeds_.end()) return found->second;
    const SeedDef& def = content_.seeds.at(name);
    GameObject* o = scene_.createTemplate("Seed " + name);
    o->transform().setLocalScale(def.scale);
    // The data object is made in any case, so a seed whose data name is not found keeps the
    // default values of SeedData rather than a null pointer. The material below reads its colour
    // from here, so the lookup has to come first.
    auto data = std::make_shared<SeedData>();
    if (auto d = content_.seedData.find(def.data); d != content_.seedData.end()) {
      data->characterTag = d->second.characterTag;
      data->upVector = d->second.upVector;
      data->color = d->second.color;
      data->metallic = d->second.metallic;
      data->smoothness = d->second.smoothness;
    }
    o->addComponent<MeshFilter>(meshes_.get(def.mesh));
    o->addComponent<MeshRenderer>()->setSharedMaterial(
        material(name, data->color, data->metallic, data->smoothness));
    // The collider's radius is in world units; the object's scale would
    // shrink it with the seed's look.
    const float scale = std::max({def.scale.x, def.scale.y, def.scale.z, 1e-3f});
    // Dividing by the largest axis cancels the scale: a world radius of 0.05 on a seed scaled
    // (0.2, 0.1, 0.1) is set as 0.25, and 0.25 * 0.2 is 0.05 again. The lower bound of 0.001
    // prevents a division by zero when content gives a zero scale.
    o->addComponent<SphereCollider>()->setRadius(def.colliderRadius / scale);
    SeedController* s = nullptr;
    // Obstacles and peels get controllers of their own and any other kind gets the plain one. `s`
    // holds whichever was made through the common base, so the shared setup after this is written
    // once; the peel speed is set here because only the peel has it.
    if (def.kind == SeedKind::Obstacle) {
      s = o->addComponent<ObstacleController>();
    } else if (def.kind == SeedKind::Peel) {
      auto* peel = o->addComponent<PeelSector>();
      peel->_peelSpeed = def.peelSpeed;
      s = peel;
    } else {
      s = o->addComponent<SeedController>();
    }
    s->data = data;
    // A seed whose sound has no loaded clip gets no audio source at all. Once there is a clip, its
    // volume entry is required, because at() throws if the sound is not described.
    if (auto clip = content_.clips.find(def.sound); clip != content_.clips.end()) {
      auto* audio = o->addComponent<AudioSource>(clip->second);
      audio->playOnAwake = false;
      const auto& sound = content_.sounds.at(def.sound);
      audio->setVolume(sound.volume);
    }
    CallPoints::validate(*s);
    seeds_[name] = o;
    return o;
  }

  // Returns the template for a slice name, building it and the seeds it needs on first use. An
  // unknown name returns null and is not remembered, and cob() leaves such a slice out.
  CornSlice* slice(const std::string& name) {
    if (auto found = slices_.find(name); found != slices_.end()) return found->second;
    auto def = content_.slices.find(name);
    if (def == content_.slices.end()) return nullptr;
    GameObject* o = scene_.createTemplate("Slice " + name);
    auto* s = o->addComponent<CornSlice>();
    s->_sliceLength = def->second.length;
    s->isObstacle = def->second.isObstacle;
    // A slice whose data name is not found keeps the `data` it was created with, whereas seed()
    // puts in a default object.
    if (auto d = content_.sliceData.find(def->second.data); d != content_.sliceData.end()) {
      auto data = std::make_shared<SliceData>();
      data->swingColor = d->second.swingColor;
      data->swingMetallic = d->second.swingMetallic;
      data->swingSmoothness = d->second.swingSmoothness;
      s->data = data;
    }
    // The first ring's generator sits on the slice itself, every further
    // ring on a child of its own; the slice collects the seeds of all.
    for (size_t i = 0; i < def->second.rings.size(); ++i) {
      const RingDef& r = def->second.rings[i];
      GameObject* holder =
          i == 0 ? o : scene_.createObject("Ring " + std::to_string(i), &o->transform());
      auto* ring = holder->addComponent<SliceGenerator>();
      ring->seedTemplate = seed(r.seed);
      ring->count = r.count;
      ring->radius = def->second.radius;
      // Content counts a ring's offset from the middle of the slice, which lies half a length
      // behind the slice's origin. For a slice of length 2, a ring offset of 0 gives -1 and an
      // offset of 0.5 gives -0.5.
      ring->offset = -def->second.length * 0.5f + r.offset;
      ring->angularOffset = r.angularOffset;
      ring->rotationAxis = Vector3(1, 0, 0);
      ring->originDirection = Vector3(0, 1, 0);
      // Runs once the ring's fields are all set, since the layout is worked out from them.
      LayOutSeeds(*ring);
    }
    CallPoints::validate(*s);
    slices_[name] = s;
    return s;
  }

  Scene& scene_;
  Meshes& meshes_;
  const GameContent& content_;
  // Templates already built, by content name. The pointers do not own the objects; the scene
  // created them.
  std::map<std::string, GameObject*> seeds_;
  std::map<std::string, CornSlice*> slices_;
};

// ---- character ---------------------------------------------------------------

// The head's blend shapes, made from the sphere: content sets their weights.
std::shared_ptr<Mesh> headMesh() {
  // A mesh of the head's own, not one from the shared cache: blend shapes added to the cached
  // sphere would turn up on every other part that uses it. It also has more segments than the
  // cached sphere.
  auto mesh = Mesh::sphere(0.5f, 24, 16);
  mesh->name = "Head";
  const auto& v = mesh->vertices();
  std::vector<Vector3> puff(v.size()), wide(v.size()), tall(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // Cheeks: the lower half swells sideways.
    const float low = std::max(0.0f, -v[i].y) * 2;
    puff[i] = Vector3(v[i].x * 0.5f * low, 0, v[i].z * 0.2f * low);
    wide[i] = Vector3(v[i].x * 0.3f, 0, 0);
    tall[i] = Vector3(0, v[i].y * 0.3f, 0);
  }
  mesh->addBlendShape("Puff", std::move(puff));
  mesh->addBlendShape("Wide", std::move(wide));
  mesh->addBlendShape("Tall", std::move(tall));
  return mesh;
}

CharacterController* makeCharacter(Scene& scene, Meshes& meshes, const CharacterDef& def,
                                   const CobPlacementDef& place, const std::string& teethTag,
                                   const EffectsDef& effects) {
  GameObject* root = scene.createObject("Character");
  // Kept inactive while it is assembled and left so on return; activate() switches it on when the
  // rest of the scene is there. The position is set before any child is placed in world space,
  // because moving the root later would carry those children along.
  root->setActive(false);
  root->transform().setPosition(def.position);

  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Character";
  // The order of these two calls fixes the layer numbers: Base is 0 and Additive is 1. The default
  // states below use those numbers, and the `layer` of each state in content has to use them as
  // well.
  controller->addLayer("Base");
  controller->addLayer("Additive", AnimatorLayerBlending::Additive);
  for (const AnimationStateDef& s : def.states) {
    controller->addState(s.layer, s.name, s.length, s.loop);
  }
  controller->setDefaultState(0, def.idleState);
  controller->setDefaultState(1, def.additiveEmptyState);
  auto* animator = root->addComponent<Animator>(controller);

  for (const PartDef& p : def.body) part(scene, meshes, p, &root->transform());
  // The face turns about a pivot of its own, so the head's scale does not
  // stretch what moves with it.
  GameObject* face = scene.createObject("Face", &root->transform());
  GameObject* mouthPart = nullptr;
  for (const PartDef& p : def.face) {
    GameObject* o = part(scene, meshes, p, &face->transform());
    // The mouth is recognised by this exact name. Without such a part in content, the pose
    // component's `mouth` is left as it was created.
    if (p.name == "Mouth") mouthPart = o;
  }
  GameObject* head =
      scene.createObject(def.head.name.empty() ? "Head" : def.head.name, &face->transform());
  head->transform().setLocalPosition(def.head.position);
  head->transform().setLocalEulerAngles(def.head.eulerAngles);
  head->transform().setLocalScale(def.head.scale);
  auto* skin = head->addComponent<SkinnedMeshRenderer>();
  skin->sharedMesh = headMesh();
  skin->setSharedMaterial(material("Head", def.head.color, def.head.metallic, def.head.smoothness));
  auto* shapes = head->addComponent<BlendShapeController>();
  shapes->renderer = skin;
  // One weight for each blend shape of the mesh, in the mesh's order, starting at zero. Names in
  // content are turned into indices below, and a name the mesh does not have is ignored.
  shapes->blendWeights.assign(static_cast<size_t>(skin->sharedMesh->blendShapeCount()), 0.0f);
  for (const auto& [name, weight] : def.blendShapes) {
    const int index = skin->sharedMesh->blendShapeIndex(name);
    if (index >= 0) shapes->blendWeights[static_cast<size_t>(index)] = weight;
  }
  CallPoints::validate(*shapes);
  auto* pose = root->addComponent<CharacterPose>();
  pose->animator = animator;
  pose->face = &face->transform();
  if (mouthPart) pose->mouth = &mouthPart->transform();

  // The eating trigger: a slab across the cob's section at the mouth, in
  // world space (the character's own placement aside).
  GameObject* mouth = scene.createObject("Eating Trigger", &root->transform());
  mouth->tag = teethTag;
  // A world position, although the object is a child of the character. It works because the root
  // already stands where it should; the trigger then lines up with the same mouth point that the
  // cob's travel is measured from.
  mouth->transform().setPosition(place.mouth);
  auto* trigger = mouth->addComponent<BoxCollider>();
  // Half a section is the placement radius plus a margin of 0.4, then doubled for the full side: a
  // radius of 0.6 gives 2. The thin side of the slab lies along x, the direction in which the cob
  // travels.
  const float reach = (place.radius + 0.4f) * 2;
  trigger->setSize(Vector3(def.teethThickness, reach, reach));
  trigger->setTrigger(true);
  // Starts disabled, so nothing can touch it at first. The character controller is given it in
  // `colliders` below.
  trigger->setEnabled(false);

  auto* character = root->addComponent<CharacterController>();
  character->colliders = {trigger};
  character->animator = animator;
  character->idleStateName = def.idleState;
  character->eatStateName = def.eatState;
  character->biteStateName = def.biteState;
  character->winStateName = def.winState;
  character->failStateName = def.failState;
  character->additiveEmptyStateName = def.additiveEmptyState;
  character->preFailStateName = def.preFailState;
  character->biteFadeDuration = def.biteFade;
  character->idleFadeDuration = def.idleFade;
  character->winFadeDuration = def.winFade;
  character->failFadeDuration = def.failFade;
  character->preFailFadeDuration = def.preFailFade;
  character->additiveLayerWeight = def.additiveLayerWeight;

  // Teeth: the tinted row in the middle, the loose ones to either side.
  const int all = def.teeth + def.looseTeeth;
  for (int i = 0; i < all; ++i) {
    PartDef t = def.tooth;
    t.name = "Tooth " + std::to_string(i);
    const float x = (static_cast<float>(i) - static_cast<float>(all - 1) * 0.5f) * def.teethSpacing;
    t.position = def.teethRow + Vector3(x, 0, 0);
    GameObject* o = part(scene, meshes, t, &root->transform());
    auto* tooth = o->addComponent<ToothController>();
    CallPoints::validate(*tooth);
    // Twice the distance from the middle of the row, kept whole by doubling. With 4 teeth and 2
    // loose ones the values are 5, 3, 1, 1, 3, 5; those below 4 are the four in the middle, and
    // the two ends are loose. An even number of loose teeth divides equally between the sides.
    const int fromCentre = std::abs(2 * i - (all - 1));
    if (fromCentre < def.teeth) {
      character->teeth.emplace_back(tooth);
    } else {
      character->dynamicTeeth.emplace_back(tooth);
    }
  }
  for (const std::string& name : def.hitEffects) {
    GameObject* o = scene.createObject("Hit " + name, &root->transform());
    o->transform().setPosition(place.mouth + Vector3(0, 0.2f, -0.6f));
    auto* ps = o->addComponent<ParticleSystem>();
    // Each effect named by the character must exist among the particle definitions, as at() throws
    // for an unknown name.
    configure(*ps, effects.particles.at(name));
    character->_hitEffect.emplace_back(ps);
  }
  return character;
}

// ---- drill -----------------------------------------------------------------

DrillController* makeDrill(Scene& scene, Meshes& meshes, const DrillDef& def) {
  GameObject* o = scene.createObject("Drill");
  // Inactive until the fields are set, so that its creation hook sees the finished drill.
  o->setActive(false);
  for (const PartDef& p : def.body) part(scene, meshes, p, &o->transform());
  // The bit's parts have a parent of their own, which the controller gets as bitAndChuck, so they
  // can be turned without turning the body.
  GameObject* bit = scene.createObject("Bit And Chuck", &o->transform());
  for (const PartDef& p : def.bit) part(scene, meshes, p, &bit->transform());
  auto* drill = o->addComponent<DrillController>();
  drill->offset = def.offset;
  drill->bitAndChuck = &bit->transform();
  drill->rotationAxis = def.rotationAxis;
  // Its creation hook hides it again until the first cob comes in. Left
  // inactive here, that hook would run only at the first cob's arrival and
  // hide the drill for the whole of that cob.
  o->setActive(true);
  return drill;
}

// ---- effects ---------------------------------------------------------------

void makeEffects(Scene& scene, const EffectsDef& effects) {
  GameObject* o = scene.createObject("VFX");
  // Held inactive until the pool list is complete; switching it on at the end lets the controller
  // start with its effects, holder and gradients in place.
  o->setActive(false);
  GameObject* holder = scene.createObject("VFX Pool", &o->transform());
  auto* pool = o->addComponent<QUOSK::Visual::VFXController>();
  pool->VFXPullHolder = &holder->transform();
  pool->DefaultGradient = effects.defaultGradient;
  pool->currentGradient = effects.defaultGradient;
  for (const auto& [name, def] : effects.pool) {
    GameObject* t = scene.createTemplate("VFX " + name);
    auto* vfx = t->addComponent<QUOSK::Visual::VFX>();
    vfx->type = def.type;
    vfx->duration = def.duration;
    auto* ps = t->addComponent<ParticleSystem>();
    configure(*ps, def.particles);
    // The same system is listed twice when the effect is paintable: in PS with the rest, and in
    // `paintable`, which marks it out for recolouring. Effects without that flag keep the colours
    // from content.
    vfx->PS.emplace_back(ps);
    if (def.paintable) vfx->paintable.emplace_back(ps);
    pool->VFXs.emplace_back(vfx);
  }
  o->setActive(true);
}

// ---- interface ---------------------------------------------------------------

std::shared_ptr<QUOSK::Animations::AnimationSettingsObject> tweenAsset(const TweenDef& def) {
  using QUOSK::Animations::TweenAppendSequence;
  std::vector<TweenAppendSequence::AnimationsSimultanious> groups;
  for (const TweenGroupDef& g : def.groups) {
    TweenAppendSequence::AnimationsSimultanious group;
    group.startScale = g.startScale;
    for (const TweenEntryDef& e : g.entries) {
      TweenAppendSequence::Animations a;
      a.animType = e.type;
      a.Ease = e.ease;
      a.changeVector = e.change;
      a.duration = e.duration;
      a.delay = e.delay;
      a.loopType = e.loopType;
      a.loopsAmoungt = e.loops;
      a.startColor = e.startColor;
      a.endColor = e.endColor;
      a.isIncrimental = e.incremental;
      group.animationsSimultanious.push_back(a);
    }
    groups.push_back(std::move(group));
  }
  return std::make_shared<QUOSK::Animations::AnimationSettingsObject>(std::move(groups));
}

class UiBuilder {
 public:
  // Sprites and tween assets are made up front, so that elements can look them up by name in any
  // order. The definition is kept by reference and has to outlive the builder.
  UiBuilder(Scene& scene, const UiDef& ui) : scene_(scene), ui_(ui) {
    for (const auto& [name, def] : ui.sprites) {
      auto s = std::make_shared<Sprite>();
      s->name = name;
      s->texture = def.texture;
      sprites_[name] = s;
    }
    for (const auto& [name, def] : ui.tweens) tweens_[name] = tweenAsset(def);
  }

  // A window's canvas with its elements; `named` collects them by name.
  GameObject* window(const std::string& name, std::map<std::string, GameObject*>& named) {
    GameObject* o = scene_.createObject("Window " + name);
    // Inactive while it is put together: the components' creation hooks
    // run when the whole window is there, with their authored values.
    o->setActive(false);
    auto* canvas = o->addComponent<Canvas>();
    canvas->referenceResolution = ui_.referenceResolution;
    canvas->matchWidthOrHeight = ui_.matchWidthOrHeight;
    if (ui_.expand) canvas->scaleMode = Platform::Canvas::ScaleMode::Expand;
    // A window that content leaves out still comes back as an object with an empty canvas, never
    // as null. Its name map then stays empty, and the later lookups in it find nothing.
    auto def = ui_.windows.find(name);
    if (def == ui_.windows.end()) return o;
    canvas->sortingOrder = def->second.sortingOrder;
    for (const ElementDef& e : def->second.elements) element(e, o->transform(), named);
    return o;
  }

  // Gives null for an unknown name, which leaves an image without a sprite instead of stopping the
  // build.
  SpriteHandle sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
  }

 private:
  // Builds an element and then its children, depth first, entering each in `named`. The map holds
  // all elements of a window together, so names should be unique within it: of two equal names,
  // the one built later replaces the earlier.
  GameObject* element(const ElementDef& e, Transform& parent,
                      std::map<std::string, GameObject*>& named) {
    GameObject* o = scene_.createObject(e.name, &parent);
    auto* r = o->addComponent<RectTransform>();
    r->setAnchorMin(e.anchorMin);
    r->setAnchorMax(e.anchorMax);
    r->setPivot(e.pivot);
    r->setAnchoredPosition(e.position);
    r->setSizeDelta(e.size);
    if (e.image) {
      auto* image = o->addComponent<Image>();
      image->setSprite(sprite(e.image->sprite));
      image->setColor(e.image->color);
      if (e.image->fill) image->setFillMethod(*e.image->fill);
      image->setFillAmount(e.image->fillAmount);
      image->setRaycastTarget(e.raycastTarget);
    }
    if (e.text) {
      auto* label = o->addComponent<TextLabel>();
      label->setText(e.text->text);
      label->setFontSize(e.text->size);
      label->setFont(e.text->font);
      label->setColor(e.text->color);
      label->setAlignment(e.text->alignment);
      // When an element has both an image and a text, only the image takes the pointer, so one
      // element does not offer two targets.
      label->setRaycastTarget(e.raycastTarget && !e.image);
    }
    if (!e.tween.empty()) {
      auto player = o->addComponent<QUOSK::Animations::TweenAppendSequence>();
      // An element that names a tween needs it to exist, since at() throws otherwise. The flags
      // are kept on each player, while the animation itself is the shared asset.
      const TweenDef& def = ui_.tweens.at(e.tween);
      player->_animationViaObject = tweens_.at(e.tween);
      player->_useViaObjectAnim = true;
      player->_useDefaultClickAnim = false;
      player->controlableByScript = def.byScript;
      player->hasScale = def.hasScale;
      player->hasMovement = def.hasMovement;
      player->hasRotation = def.hasRotation;
      player->hasColor = def.hasColor;
    }
    named[e.name] = o;
    for (const ElementDef& c : e.children) element(c, o->transform(), named);
    // Done after the children are built. An element that starts hidden is in `named` all the same,
    // so buildInterface() can wire it like any other.
    if (!e.active) o->setActive(false);
    return o;
  }

  Scene& scene_;
  const UiDef& ui_;
  std::map<std::string, SpriteHandle> sprites_;
  std::map<std::string, std::shared_ptr<QUOSK::Animations::AnimationSettingsObject>> tweens_;
};

// Gives null both when the element is absent and when it lacks the component, so callers can store
// the result directly or test it. A null result therefore does not tell which of the two is
// missing.
template <class T>
T* find(const std::map<std::string, GameObject*>& named, const std::string& name) {
  auto it = named.find(name);
  return it == named.end() ? nullptr : it->second->getComponent<T>();
}

GameObject* object(const std::map<std::string, GameObject*>& named, const std::string& name) {
  auto it = named.find(name);
  return it == named.end() ? nullptr : it->second;
}

}  // namespace

// ---- the pieces ------------------------------------------------------------

struct Assembly::MeshCache : Meshes {};

// MeshCache gets its body just above, because its base class is visible only in this source file.
// The constructor and destructor are defined here too, where that type is complete, as creating
// and deleting it requires.
Assembly::Assembly(Scene& s) : scene(s), meshes_(std::make_unique<MeshCache>()) {}
Assembly::~Assembly() = default;
Assembly::MeshCache& Assembly::meshCache() {
  return *meshes_;
}

std::shared_ptr<Mesh> Assembly::mesh(MeshKind kind) {
  return meshes_->get(kind);
}

Camera* buildCamera(Assembly& assembly, const CameraDef& def) {
  GameObject* cameraObject = assembly.scene.createObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().setPosition(def.position);
  cameraObject->transform().setEulerAngles(def.eulerAngles);
  auto* camera = cameraObject->addComponent<Camera>();
  camera->backgroundColor = def.background;
  camera->setFieldOfView(def.fieldOfView);
  camera->keepWidthBelowAspect = def.keepWidthBelowAspect;
  cameraObject->addComponent<CameraControll>();
  return camera;
}

CharacterController* buildCharacter(Assembly& assembly, const CharacterDef& def,
                                    const CobPlacementDef& place, const std::string& teethTag,
                                    const EffectsDef& effects) {
  return makeCharacter(assembly.scene, assembly.meshCache(), def, place, teethTag, effects);
}

DrillController* buildDrill(Assembly& assembly, const DrillDef& def) {
  return makeDrill(assembly.scene, assembly.meshCache(), def);
}

// All cobs go through one builder, so a seed or slice used by several cobs is made once. The
// builder ends with this function, but the templates it made belong to the scene and stay.
std::map<std::string, CornController*> buildCobs(Assembly& assembly, const GameContent& content) {
  CobBuilder cobs(assembly.scene, assembly.meshCache(), content);
  std::map<std::string, CornController*> templates;
  for (const auto& [name, def] : content.cobs) templates[name] = cobs.cob(name, def);
  return templates;
}

std::shared_ptr<LevelList> buildLevelList(const std::vector<LevelDef>& levelDefs,
                                          const std::map<std::string, CornController*>& cobs) {
  auto levels = std::make_shared<LevelList>();
  for (const LevelDef& def : levelDefs) {
    Level level;
    level.title = def.title;
    // Levels refer to cob templates and hold no cobs of their own, so a cob listed twice gives two
    // references to the same template. The order of content is kept, and a name without a built
    // cob makes at() throw.
    for (const std::string& cob : def.cobs) level.cornReferences.emplace_back(cobs.at(cob));
    levels->push_back(std::move(level));
  }
  return levels;
}

LevelController* buildLevel(Assembly& assembly, std::shared_ptr<LevelList> levels,
                            const LevelTuningDef& tuning, CharacterController* character,
                            DrillController* drill) {
  GameObject* levelObject = assembly.scene.createObject("Level");
  // Stays inactive when this function returns, so its controller does not start before the
  // interface and the sounds have been connected to it. activate() switches it on.
  levelObject->setActive(false);
  levelObject->addComponent<QUOSK::Vibrator::Vibrator>();
  auto* level = levelObject->addComponent<LevelController>();
  level->levels = std::move(levels);
  level->character = character;
  level->drill = drill;
  level->heatingSpeed = tuning.heatingSpeed;
  level->coolingSpeed = tuning.coolingSpeed;
  level->heatThreshold = tuning.heatThreshold;
  level->vibrateTimings = tuning.vibrateTimings;
  CallPoints::validate(*level);
  return level;
}

void buildEffects(Assembly& assembly, const EffectsDef& def) {
  makeEffects(assembly.scene, def);
}

InterfaceParts buildInterface(Assembly& assembly, const UiDef& uiDef, const EffectsDef& effects,
                              LevelController& levelController, Camera* camera) {
  Scene& scene = assembly.scene;
  LevelController* level = &levelController;
  InterfaceParts parts;
  UiBuilder ui(scene, uiDef);
  std::map<std::string, GameObject*>& menu = parts.menu;
  std::map<std::string, GameObject*>& gameplay = parts.gameplay;
  std::map<std::string, GameObject*>& result = parts.result;
  // The three windows come back inactive and stay so until activate(), which lets the components
  // added below be wired in several steps. The maps live in `parts` because buildSounds() needs
  // the menu's elements afterwards.
  GameObject* menuWindow = parts.menuWindow = ui.window("menu", menu);
  GameObject* gameplayWindow = parts.gameplayWindow = ui.window("gameplay", gameplay);
  GameObject* resultWindow = parts.resultWindow = ui.window("result", result);
  for (GameObject* w : {menuWindow, gameplayWindow, resultWindow}) w->setActive(false);

  auto* menuW = menuWindow->addComponent<Window_Menu>();
  menuW->window = QUOSK::WindowsManager::Windows::Menu;
  auto* gameplayW = gameplayWindow->addComponent<Window_Gameplay>();
  gameplayW->window = QUOSK::WindowsManager::Windows::Gameplay;
  auto* resultW = resultWindow->addComponent<Window_Result>();
  resultW->window = QUOSK::WindowsManager::Windows::Result;
  resultW->state = QUOSK::WindowsManager::WindowStates::disabled;
  resultW->_score = find<TextLabel>(result, "Result Score");
  GameObject* managerObject = scene.createObject("Window Manager");
  auto* manager = managerObject->addComponent<QUOSK::WindowsManager::WindowManager>();
  manager->_windows = {menuW, gameplayW, resultW};
  parts.windows = manager;

  // Tap area: a full-screen invisible target in the gameplay window, on
  // while that window is shown.
  GameObject* tapObject = object(gameplay, "Tap Area");
  // Stays null when the window has no tap area, and is passed on like that to the start button,
  // the result screen and the returned parts.
  Corn::UI::TapArea* tap = nullptr;
  if (tapObject) {
    auto* graphic = tapObject->addComponent<Corn::UI::TapAreaGraphic>();
    graphic->window = gameplayW;
    tap = tapObject->addComponent<Corn::UI::TapArea>();
    tap->levelController = level;
    tap->graphic = graphic;
  }

  // Start button: on the waiting set (the start group of the menu window),
  // so it is enabled, and its start tap armed, whenever that set is shown.
  if (GameObject* start = object(menu, "Start")) {
    auto* button = start->addComponent<Corn::UI::StartLevelButtonController>();
    button->level = level;
    button->levelLabel = find<TextLabel>(menu, "Level Label");
    button->_tapArea = tap;
    button->disableOnClick = {start};
    if (tapObject) button->enableOnClick = {tapObject};
  }

  // Score counter and heat bar.
  if (GameObject* score = object(gameplay, "Score Value")) {
    auto* counter = score->addComponent<Corn::UI::ScoreCounter>();
    counter->levelController = level;
    counter->scoreValue = score->getComponent<TextLabel>();
    counter->_cornToUpMultiplier = uiDef.cornToUpMultiplier;
    counter->_multiplierHolder = find<TextLabel>(gameplay, "Multiplier");
    counter->_bar = find<Image>(gameplay, "Progress");
    counter->_checkMark = find<Image>(gameplay, "Check Mark");
    counter->_doneColor = uiDef.scoreDoneColor;
    counter->_animator = find<QUOSK::Animations::TweenAppendSequence>(gameplay, "Multiplier");
    // Hidden at the start. The counter already holds pointers to its label and tween, so it can
    // reach them while the object is inactive.
    if (GameObject* m = object(gameplay, "Multiplier")) m->setActive(false);
  }
  if (Image* fill = find<Image>(gameplay, "Heat Fill")) {
    auto* heat = fill->gameObject().addComponent<Assets::Code::UI::HeatBar>();
    heat->bar = fill;
    heat->levelController = level;
    heat->maxHeight = uiDef.heatMaxHeight;
    heat->heatGradient = uiDef.heatGradient;
  }

  // Level indicator: a row of icons laid out side by side.
  if (GameObject* row = object(gameplay, "Level Indicator")) {
    const CornIndicatorDef& def = uiDef.cornIndicator;
    auto data = std::make_shared<Corn::UI::CornIndicatorData>();
    data->regular = ui.sprite(def.regularSprite);
    data->gathered = ui.sprite(def.gatheredSprite);
    data->elementFadeTime = def.elementFadeTime;
    data->iconFadeTime = def.iconFadeTime;
    // Only a template: the row's controller gets it below, together with a pool capacity. Its
    // group, layout element and image sit on one object, and the indicator is given each of them
    // here, so a copy needs no lookup by name.
    GameObject* icon = scene.createTemplate("Level Icon");
    icon->addComponent<RectTransform>()->setSizeDelta(def.iconSize);
    auto* indicator = icon->addComponent<Corn::UI::CornIndicatorController>();
    indicator->group = icon->addComponent<UIGroup>();
    indicator->layout = icon->addComponent<LayoutElement>();
    indicator->layout->preferredWidth = def.iconSize.x;
    indicator->layout->preferredHeight = def.iconSize.y;
    indicator->image = icon->addComponent<Image>();
    indicator->image->setRaycastTarget(false);
    indicator->image->setColor(def.color);
    indicator->image->setSprite(data->regular);
    indicator->data = data;
    auto* layout = row->addComponent<HorizontalLayoutGroup>();
    layout->spacing = def.spacing;
    layout->childAlignment = Alignment::MiddleCenter;
    // With forced expansion off, the icons keep the preferred size from their layout element, and
    // the row's spare width is not shared out among them.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* levelRow = row->addComponent<Corn::UI::LevelIndicatorController>();
    levelRow->cornIndicatorTemplate = indicator;
    levelRow->levelController = level;
    levelRow->poolCapacity = def.poolCapacity;
  }

  // Result screen: the win and fail groups fade on the result window; each
  // holds its own tap element, so a tap counts only while its group is up.
  auto* resultScreen = resultWindow->addComponent<Corn::UI::ResultCanvasController>();
  resultScreen->windowManager = manager;
  resultScreen->levelController = level;
  resultScreen->gamePlayTapArea = tap;
  resultScreen->fadeIn = {uiDef.result.fadeInTime, uiDef.result.fadeIn};
  resultScreen->fadeOut = {uiDef.result.fadeOutTime, uiDef.result.fadeOut};
  for (const char* name : {"Win", "Fail"}) {
    GameObject* g = object(result, name);
    if (!g) continue;
    auto* group = g->addComponent<UIGroup>();
    // Both groups begin invisible and deaf to the pointer. Alpha alone would not be enough, as a
    // fully transparent group could still catch touches meant for something else.
    group->setAlpha(0);
    group->setInteractable(false);
    group->setBlocksPointer(false);
    (name[0] == 'W' ? resultScreen->winGroup : resultScreen->failGroup) = group;
    // The tap element's name is put together from the group's, giving "Win Tap" or "Fail Tap". If
    // it is absent, the group is still set up and only lacks its tap target.
    if (GameObject* t = object(result, std::string(name) + " Tap")) {
      t->addComponent<Corn::UI::NonDrawingGraphic>();
      t->addComponent<Corn::UI::ResultTapArea>()->resultCanvas = resultScreen;
    }
  }

  // Confetti: two emitters pinned outside the upper corners, fired by the
  // win group as it fades in.
  if (GameObject* win = object(result, "Win")) {
    GameObject* confetti = scene.createObject("Confetti");
    confetti->setActive(false);
    auto* burst = confetti->addComponent<ParticleSystem>();
    // The parent system is given no burst and no rate, so it emits nothing itself. It is the one
    // handle for starting the effect, while the visible confetti comes from the two emitters below
    // it.
    ParticleDef none = effects.confetti;
    none.burst = 0;
    none.rate = 0;
    configure(*burst, none);
    auto* placer = confetti->addComponent<QUOSK::Visual::PlacingConfetti>();
    placer->camera = camera;
    placer->offset = effects.confettiOffset;
    for (const char* side : {"Left", "Right"}) {
      GameObject* emitter =
          scene.createObject(std::string("Confetti ") + side, &confetti->transform());
      auto* ps = emitter->addComponent<ParticleSystem>();
      configure(*ps, effects.confetti);
      // Has to follow configure(), which always sets a sphere.
      ps->shape.kind = ParticleShapeKind::Cone;
      ps->shape.angle = 35;
      (side[0] == 'L' ? placer->left : placer->right) = emitter;
    }
    auto* follow = win->addComponent<Corn::UI::CanvasGroupParticles>();
    follow->particleSystem = burst;
    // This group was added to the win element in the loop above, so the confetti must be set up
    // after it; earlier, the lookup would give null.
    follow->group = win->getComponent<UIGroup>();
    confetti->setActive(true);
  }

  // Settings panel: opens and closes from the settings button.
  if (GameObject* panel = object(menu, "Settings Panel")) {
    auto* settings = panel->addComponent<SettingsController>();
    settings->_animator = panel->getComponent<QUOSK::Animations::TweenAppendSequence>();
    // Each control is optional and wired by itself. The Button components are created here, not by
    // the UI builder, so buildSounds() finds them only if it runs afterwards.
    if (GameObject* b = object(menu, "Settings Button"))
      settings->_settingsButton = b->addComponent<Button>();
    if (GameObject* v = object(menu, "Vibro Switch")) {
      settings->_vibro = v->addComponent<Button>();
      settings->_vibroIcon = v->getComponent<Image>();
    }
    if (GameObject* v = object(menu, "Sound Switch")) {
      settings->_sound = v->addComponent<Button>();
      settings->_soundIcon = v->getComponent<Image>();
    }
    settings->_offColor = uiDef.settingsOffColor;
  }
  // The settings give way to the result screen, whose tap area takes every
  // touch, rather than sit under it dimmed and dead.
  {
    auto* hide = menuWindow->addComponent<Corn::UI::HiddenWhileWindowShown>();
    hide->window = resultW;
    for (const char* name : {"Settings Button", "Settings Panel"}) {
      if (GameObject* o = object(menu, name)) hide->targets.emplace_back(o);
    }
  }

  parts.tapArea = tap;
  return parts;
}

// Makes one source template for each loaded clip and connects the menu's buttons to the game's
// sounds. It depends on buildInterface() having run, both for the element map and for the buttons
// in it.
void buildSounds(Assembly& assembly,
                 const std::map<std::string, std::shared_ptr<const AudioClip>>& clips,
                 const std::map<std::string, SoundDef>& soundDefs, LevelController& levelController,
                 const InterfaceParts& ui) {
  Scene& scene = assembly.scene;
  LevelController* level = &levelController;
  const std::map<std::string, GameObject*>& menu = ui.menu;
  GameObject* soundObject = scene.createObject("Sound Manager");
  soundObject->setActive(false);
  auto* sounds = soundObject->addComponent<SoundManager>();
  for (const auto& [name, clip] : clips) {
    GameObject* t = scene.createTemplate(name + " sound");
    auto* source = t->addComponent<AudioSource>(clip);
    // Each clip needs a sound definition of the same name, because at() throws without one. The
    // reverse is allowed: a definition without a clip simply gets no source.
    source->setVolume(soundDefs.at(name).volume);
    sounds->audioSources.emplace_back(source);
  }
  auto* gameSounds = soundObject->addComponent<GameSounds>();
  gameSounds->level = level;
  for (const char* name : {"Settings Button", "Vibro Switch", "Sound Switch"}) {
    if (GameObject* b = object(menu, name)) {
      // An element that exists but was given no Button is passed over, so the list never holds a
      // null.
      if (auto* button = b->getComponent<Button>()) gameSounds->buttons.emplace_back(button);
    }
  }
  soundObject->setActive(true);
}

// The last step, once all pointers between the pieces are set, because activation runs the
// creation hooks. The character comes before the level that holds it, and the level before the
// windows whose components refer to it. Both `ui.windows` and the three window objects must be
// non-null, which buildInterface() provides.
void activate(CharacterController& character, LevelController& level, const InterfaceParts& ui) {
  character.gameObject().setActive(true);
  level.gameObject().setActive(true);
  ui.windows->gameObject().setActive(true);
  for (GameObject* w : {ui.menuWindow, ui.gameplayWindow, ui.resultWindow}) w->setActive(true);
}

// ---- the whole scene -------------------------------------------------------

GameSceneParts buildGameScene(Scene& scene, const GameContent& content) {
  GameSceneParts parts;
  // Needed only while building. Its mesh cache goes when this function returns, so pieces built
  // later through another Assembly would get meshes of their own.
  Assembly assembly(scene);

  // The tween library starts before anything that makes a tween.
  scene.createObject("SDK")->addComponent<SDKInit>();

  parts.camera = buildCamera(assembly, content.camera);
  // The teeth take the tag the seeds look for.
  const std::string teethTag =
      content.seedData.empty() ? "Teeth" : content.seedData.begin()->second.characterTag;
  // The tag comes from the first seed data entry alone, so all entries are expected to carry the
  // same one. A seed with a different tag would not recognise the eating trigger.
  parts.character =
      buildCharacter(assembly, content.character, content.placement, teethTag, content.effects);
  DrillController* drill = buildDrill(assembly, content.drill);
  // From here each step takes what the one before it made: the levels need the cob templates, the
  // level controller needs the levels, character and drill, the interface needs the level and
  // camera, and the sounds need the interface.
  const auto cobs = buildCobs(assembly, content);
  parts.level = buildLevel(assembly, buildLevelList(content.levels, cobs), content.tuning,
                           parts.character, drill);
  buildEffects(assembly, content.effects);
  const InterfaceParts ui =
      buildInterface(assembly, content.ui, content.effects, *parts.level, parts.camera);
  parts.canvas = ui.gameplayWindow;
  buildSounds(assembly, content.clips, content.sounds, *parts.level, ui);
  // The analytics components join in main(), which installs their SDKs first.
  activate(*parts.character, *parts.level, ui);
  return parts;
}

}  // namespace Game
