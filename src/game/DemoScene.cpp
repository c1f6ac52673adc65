/*
 * Assembles a self-running scene in code, with one component, on the cob, driving all that moves.
 * buildDemoScene creates the camera, the cob with its core and seeds, the particle burst, the
 * sound and the interface, and gives the cob references to the parts it drives. Each frame the cob
 * turns, counts down to the next pop, cools its heat and shows the heat on the core and the bar. A
 * pop hides a seed and sets off the burst and the sound; seeds are hidden, not destroyed, so
 * regrowth only has to activate them again.
 */
#include "game/DemoScene.hpp"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Random.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/MeshFilter.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace Game {

namespace {

using namespace Platform;

constexpr int seedRings = 14;     // along the cob
constexpr int seedsPerRing = 16;  // around it
constexpr float cobLength = 3.2f;
constexpr float cobRadius = 0.62f;

// Turns the cob, pops a seed every so often (a burst of particles and a pop),
// and grows the seeds back once a third of them are gone. The heat rises
// while seeds pop and shows on the cob's core and in the heat bar.
class DemoCob : public Component {
 public:
  float degreesPerSecond = 60.0f;
  float secondsPerSeed = 0.12f;
  std::vector<Ref<GameObject>> seeds;
  Ref<ParticleSystem> burst;
  Ref<AudioSource> pop;
  Ref<MeshRenderer> core;
  Ref<Image> heatBar;

 protected:
  void update() override {
    float dt = time().deltaTime;
    transform().rotate(Vector3(1, 0, 0), degreesPerSecond * dt, Space::World);
    untilNext_ -= dt;
    if (untilNext_ <= 0.0f) {
      // Added to the remainder rather than assigned, so the average rate holds: at -0.03 the next
      // wait is 0.09 s. A long frame still pops at most one seed, and the frames after it catch
      // up.
      untilNext_ += secondsPerSeed;
      popSeed();
    }
    // A pop every 0.12 s adds 0.06, about 0.5 a second, against the 0.25 lost here, so steady
    // popping fills the bar in roughly four seconds.
    heat_ = std::max(0.0f, heat_ - 0.25f * dt);
    if (core) {
      block_.setFloat("_Heat", heat_);
      core->setPropertyBlock(block_);
    }
    if (heatBar) heatBar->setFillAmount(heat_);
  }

 private:
  void popSeed() {
    if (seeds.empty()) return;
    // With 14 rings of 16, 224 seeds in all, this first holds after 75 pops (225 >= 224). The call
    // that regrows the seeds goes on to pop one as well.
    if (eaten_ * 3 >= static_cast<int>(seeds.size())) {
      for (auto& s : seeds) {
        if (s) s->setActive(true);
      }
      eaten_ = 0;
    }
    // A seed still on the cob, on the side facing the camera (world -Z).
    for (int attempt = 0; attempt < 24; ++attempt) {
      // Random picks, not a search: if all 24 land on hidden or far seeds, this turn passes
      // without a pop.
      GameObject* s =
          seeds[static_cast<size_t>(Random::range(0, static_cast<int>(seeds.size())))].get();
      if (!s || !s->activeSelf()) continue;
      Vector3 p = s->transform().position();
      if (p.z > -0.2f) continue;
      s->setActive(false);
      ++eaten_;
      heat_ = std::min(1.0f, heat_ + 0.06f);
      if (burst) {
        ParticleSystem::EmitParams params;
        params.position = p;
        // The cob's axis is world X through the origin, so dropping x leaves the direction
        // straight out from the axis. The z test above keeps this vector from being zero, which
        // normalize needs.
        params.velocity = glm::normalize(Vector3(0, p.y, p.z)) * 1.2f + Vector3(0, 0.8f, 0);
        burst->emit(params, 6);
      }
      if (pop) {
        pop->setPitch(Random::range(0.85f, 1.25f));
        pop->play();
      }
      return;
    }
  }

  float untilNext_ = 0.5f;
  float heat_ = 0.0f;
  int eaten_ = 0;
  MaterialPropertyBlock block_;
};

std::shared_ptr<Material> material(const char* name, Color color, float metallic,
                                   float smoothness) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = color;
  m->metallic = metallic;
  m->smoothness = smoothness;
  return m;
}

GameObject* meshObject(Scene& scene, const char* name, Transform* parent,
                       std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  GameObject* o = scene.createObject(name, parent);
  o->addComponent<MeshFilter>(std::move(mesh));
  o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
  return o;
}

// A short falling "pop": a sine sweep under a quick decay.
std::shared_ptr<AudioClip> popClip() {
  constexpr int rate = 22050;
  constexpr int frames = rate / 12;
  std::vector<float> samples(frames);
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    // The phase is summed sample by sample because the pitch changes: it falls from 900 Hz to
    // about 483 Hz over the clip's twelfth of a second. Multiplying the current pitch by t instead
    // would make the sweep fall twice as fast.
    phase += 2 * std::numbers::pi * (900.0 - 5000.0 * t) / rate;
    samples[static_cast<size_t>(i)] =
        static_cast<float>(std::sin(phase) * std::exp(-t * 40.0) * 0.5);
  }
  return AudioClip::fromSamples("pop", std::move(samples), 1, rate);
}

GameObject* uiElement(Scene& scene, const char* name, Transform& parent, Vector2 anchor,
                      Vector2 position, Vector2 size) {
  GameObject* o = scene.createObject(name, &parent);
  auto* r = o->addComponent<RectTransform>();
  // Both anchors are the same point, so the size delta set below is the element's full size and
  // does not stretch with the parent.
  r->setAnchors(anchor, anchor);
  r->setAnchoredPosition(position);
  r->setSizeDelta(size);
  return o;
}

}  // namespace

void buildDemoScene(Scene& scene) {
  GameObject* cameraObject = scene.createObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().setPosition({0, 0.5f, -9.0f});
  cameraObject->transform().setEulerAngles({3, 0, 0});
  auto* camera = cameraObject->addComponent<Camera>();
  camera->backgroundColor = {0.16f, 0.22f, 0.33f, 1};
  camera->setFieldOfView(40);

  // The cob lies along world X; the cylinder mesh stands along Y, so its
  // object is turned onto its side.
  GameObject* cob = scene.createObject("Cob");
  // Stays inactive until the end of this function, so the cob does not start turning and popping
  // before its seeds, burst, sound and heat bar are set.
  cob->setActive(false);
  auto* turning = cob->addComponent<DemoCob>();
  GameObject* core = meshObject(scene, "Core", &cob->transform(), Mesh::cylinder(0.5f, 2.0f, 32),
                                material("Core", {0.93f, 0.86f, 0.58f, 1}, 0.0f, 0.25f));
  core->transform().setLocalEulerAngles({0, 0, 90});
  // Scale applies before the turn, so Y is the length: a mesh 2 high times 1.6 gives the full 3.2.
  // The 0.92 keeps the core slightly inside the circle of seed centres.
  core->transform().setLocalScale({cobRadius * 2 * 0.92f, cobLength * 0.5f, cobRadius * 2 * 0.92f});
  turning->core = core->getComponent<MeshRenderer>();

  // One mesh and one material are shared by all the seeds instead of being made for each.
  std::shared_ptr<Mesh> seedMesh = Mesh::sphere(0.5f, 16, 10);
  std::shared_ptr<Material> seedMaterial = material("Seed", {0.98f, 0.78f, 0.12f, 1}, 0.1f, 0.7f);
  for (int ring = 0; ring < seedRings; ++ring) {
    // Ring centres sit half a step in from the ends, from about -1.49 to 1.49. At those outer
    // rings the taper is about 0.72, which brings the seed circle from 0.62 down to about 0.45.
    float x = (static_cast<float>(ring) + 0.5f) / seedRings * cobLength - cobLength * 0.5f;
    // The cob narrows toward its ends.
    float taper = 1.0f - 0.35f * std::pow(std::abs(x) / (cobLength * 0.5f), 3.0f);
    for (int k = 0; k < seedsPerRing; ++k) {
      // Seeds are 22.5 degrees apart, and odd rings are shifted by half of that, 11.25, so
      // neighbouring rings interlock.
      float angle =
          (static_cast<float>(k) + 0.5f * static_cast<float>(ring % 2)) / seedsPerRing * 360.0f;
      GameObject* seed = meshObject(scene, "Seed", &cob->transform(), seedMesh, seedMaterial);
      Quaternion around = angleAxis(angle, {1, 0, 0});
      // Turning about X leaves x as it is and carries the point from +Y round the cob. The same
      // rotation on the seed keeps its own Y axis pointing outward.
      seed->transform().setLocalPosition(around * Vector3(x, cobRadius * taper, 0));
      seed->transform().setLocalRotation(around);
      // Size follows only a fifth of the taper, so the end seeds shrink to about 0.94 while their
      // circle shrinks to 0.72.
      seed->transform().setLocalScale(Vector3(0.2f, 0.17f, 0.24f) * (0.8f + 0.2f * taper));
      turning->seeds.emplace_back(seed);
    }
  }

  GameObject* burstObject = scene.createObject("Seed Burst");
  auto* burst = burstObject->addComponent<ParticleSystem>();
  // With no looping, no play on awake and a zero rate, particles come only from the emit() calls
  // in popSeed(). World space matches the world position passed there.
  burst->main.loop = false;
  burst->main.playOnAwake = false;
  burst->main.startLifetime = ParticleValue::between(0.4f, 0.7f);
  burst->main.startSize = ParticleValue::between(0.06f, 0.12f);
  burst->main.startColor = Color(1.0f, 0.9f, 0.35f, 1.0f);
  burst->main.gravityModifier = 0.3f;
  burst->main.simulationSpace = ParticleSimulationSpace::World;
  burst->emission.rateOverTime = 0;
  turning->burst = burst;

  GameObject* popObject = scene.createObject("Pop");
  auto* pop = popObject->addComponent<AudioSource>(popClip());
  pop->playOnAwake = false;
  pop->setVolume(0.5f);
  turning->pop = pop;

  GameObject* canvasObject = scene.createObject("Canvas");
  auto* canvas = canvasObject->addComponent<Canvas>();
  canvas->referenceResolution = {1080, 1920};
  Transform& root = canvasObject->transform();

  GameObject* title = uiElement(scene, "Title", root, {0.5f, 1}, {0, -190}, {900, 160});
  auto* label = title->addComponent<TextLabel>();
  label->setText("CORN");
  label->setFontSize(120);
  label->setFont("DejaVuSans-Bold");
  label->setColor({1.0f, 0.92f, 0.55f, 1});
  GameObject* subtitle = uiElement(scene, "Subtitle", root, {0.5f, 1}, {0, -310}, {900, 80});
  auto* sub = subtitle->addComponent<TextLabel>();
  sub->setText("the desktop backend at work");
  sub->setFontSize(44);
  sub->setColor({0.85f, 0.9f, 1.0f, 0.9f});

  GameObject* barBack = uiElement(scene, "Heat Bar", root, {0.5f, 0}, {0, 260}, {720, 64});
  auto* back = barBack->addComponent<Image>();
  auto rounded = std::make_shared<Sprite>();
  rounded->name = "rounded";
  rounded->texture = "generated/rounded";
  back->setSprite(rounded);
  back->setColor({0, 0, 0, 0.45f});
  // A child of the dark back and 20 units smaller each way, which leaves a border of 10 all round.
  // Its fill starts at 0, as the cob's heat does.
  GameObject* barFill =
      uiElement(scene, "Heat", barBack->transform(), {0.5f, 0.5f}, {0, 0}, {700, 44});
  auto* fill = barFill->addComponent<Image>();
  fill->setColor({1.0f, 0.42f, 0.12f, 1});
  fill->setFillMethod(Image::FillMethod::Horizontal);
  fill->setFillAmount(0);
  turning->heatBar = fill;
  GameObject* heatLabel = uiElement(scene, "Heat Label", root, {0.5f, 0}, {0, 340}, {720, 60});
  auto* heatText = heatLabel->addComponent<TextLabel>();
  heatText->setText("HEAT");
  heatText->setFontSize(40);
  heatText->setAlignment(Alignment::MiddleLeft);

  cob->setActive(true);
}

}  // namespace Game
