/*
 * Builds a scene of separate exhibits: two trigger fields with a ball dropper over each, a row of
 * pickable ingredients, and a peel made from a template. Small local components drive them: each
 * BallDropper reuses a fixed pool on a timer, PickCounter listens to the pick manager, and Peeler
 * turns a held pointer into peeling. They reach the SoundManager and PeelController through
 * Instance(), so those two have to exist before the components that call them run.
 */
#include "game/screens/WorkshopScreen.hpp"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "animation/TweenAppendSequence.hpp"
#include "auxiliary/BuoyancyFIeld.hpp"
#include "auxiliary/ForceField.hpp"
#include "auxiliary/PeelController.hpp"
#include "auxiliary/PickAbleIngredient.hpp"
#include "auxiliary/PickUpAbleManager.hpp"
#include "feedback/SoundManager.hpp"
#include "game/screens/ScreenKit.hpp"
#include "platform/Random.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshFilter.hpp"
#include "platform/render/MeshRenderer.hpp"

namespace Game {

namespace {

using namespace Platform;
using namespace ScreenKit;
using QUOSK::Animations::TweenAppendSequence;

// Drops its balls one after another above its field, at a random spot, and
// then keeps recycling the one that fell longest ago: the workshop runs for
// as long as the developer likes without growing.
class BallDropper : public Component {
 public:
  std::vector<Ref<Rigidbody>> balls;
  Vector3 above{0, 7, 0};
  // Half the side of the square that balls drop into. With radius 0.22 a ball reaches at most 0.92
  // from the centre line, inside the field's half width of 1.1.
  float spread = 0.7f;
  float interval = 0.9f;

 protected:
  void update() override {
    untilNext_ -= time().deltaTime;
    if (untilNext_ > 0 || balls.empty()) return;
    // Adding the interval keeps the overshoot: a timer at -0.02 goes to 0.88, so late frames don't
    // stretch the average spacing. At most one ball drops in a frame.
    untilNext_ += interval;
    // The modulo wraps the running count: with 8 balls the ninth drop takes ball 0 again, about
    // 7.2 seconds after its last. The count advances before the null check, so a destroyed ball
    // costs its turn and doesn't block the rest.
    Rigidbody* ball = balls[next_ % balls.size()].get();
    ++next_;
    if (!ball) return;
    ball->gameObject().setActive(true);
    ball->transform().setPosition(
        above + Vector3(Random::range(-spread, spread), 0, Random::range(-spread, spread)));
    // A reused ball still has the speed of its last fall, so both velocities are cleared to make
    // each drop start from rest.
    ball->setVelocity({0, 0, 0});
    ball->setAngularVelocity({0, 0, 0});
    SoundManager::Instance()->PlaySound("drop", false);
  }

 private:
  float untilNext_ = 0.3f;
  size_t next_ = 0;
};

// Shows how many picks the manager announced.
class PickCounter : public Component {
 public:
  Ref<PickUpAbleManager> manager;
  Ref<TextLabel> label;

 protected:
  // Connecting waits for start(), since buildWorkshopScreen() assigns the manager and label after
  // adding the component. The first show() replaces the empty caption with "picked: 0".
  void start() override {
    if (manager) _subscriptions += manager->OnIngredientClick.connect(this, &PickCounter::Picked);
    show();
  }

 private:
  void Picked(Temp) {
    ++picks_;
    show();
    SoundManager::Instance()->PlaySound("pick", false);
  }
  void show() {
    if (label) label->setText("picked: " + std::to_string(picks_));
  }

  RuntimeState<int> picks_{0};
  Connections _subscriptions;
};

// Peels while the primary pointer is held; a fresh peel waits from the start.
class Peeler : public Component {
 public:
  float rate = 0.5f;  // a full peel in two seconds of holding

 protected:
  void start() override { PeelController::Instance()->StartPeeling(); }
  void update() override {
    if (scene().service<Input>().primaryHeld()) PeelController::Instance()->Peel(rate);
  }
};

GameObject* meshObject(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material, const Vector3& position) {
  GameObject* o = scene.createObject(name);
  o->transform().setPosition(position);
  o->addComponent<MeshFilter>(std::move(mesh));
  o->addComponent<MeshRenderer>()->setSharedMaterial(std::move(material));
  return o;
}

// The collider stays on the item and the bump scales only its look: a
// collider that changed size on every tap would be rebuilt on every tick.
PickAbleIngredient* ingredient(Scene& scene, const Vector3& position, Color color) {
  GameObject* o = scene.createObject("Ingredient");
  o->setActive(false);  // wakes once its animator is authored
  o->transform().setPosition(position);
  o->layer = PickUpAbleManager::pickLayer;
  auto* collider = o->addComponent<SphereCollider>();
  collider->setRadius(0.5f);
  collider->setTrigger(true);  // picked by rays, pushed by nothing
  GameObject* look = scene.createObject("Look", &o->transform());
  look->addComponent<MeshFilter>(Mesh::sphere(0.5f, 20, 12));
  look->addComponent<MeshRenderer>()->setSharedMaterial(material("Ingredient", color, 0.6f));
  auto* bump = look->addComponent<TweenAppendSequence>();
  bump->controlableByScript = true;
  bump->hasScale = true;
  bump->_useDefaultClickAnim = false;
  TweenAppendSequence::Animations up;
  up.animType = TweenAppendSequence::AnimTypes::scale;
  up.changeVector = {1.5f, 1.5f, 1.5f};
  up.duration = 0.12f;
  TweenAppendSequence::Animations down = up;
  down.changeVector = {1, 1, 1};
  // The delay equals the growth's duration, so with both timed from the same start the shrink
  // begins at 0.12 s, as the growth ends, and finishes at 0.37 s.
  down.delay = 0.12f;
  down.duration = 0.25f;
  bump->_animationsSequence = {{{up, down}}};
  auto* item = o->addComponent<PickAbleIngredient>();
  item->_animator = bump;
  o->setActive(true);
  return item;
}

// Makes a floor plate and a trigger box, and attaches the given field component to the box. The
// trigger lets balls pass into the volume; the plate has no collider, so it is the ground that
// stops them. A centre at y 1.25 with height 2.5 makes the volume span 0 to 2.5.
template <class Field>
Field* field(Scene& scene, const Vector3& centre, const Vector3& size, Color floor) {
  meshObject(scene, "Field Floor", Mesh::box({size.x, 0.06f, size.z}), material("Floor", floor),
             {centre.x, 0.03f, centre.z});
  GameObject* o = scene.createObject("Field");
  o->transform().setPosition(centre);
  auto* volume = o->addComponent<BoxCollider>();
  volume->setSize(size);
  volume->setTrigger(true);
  return o->addComponent<Field>();
}

// Makes the whole pool at once, asleep, for the dropper to wake one by one. The balls share one
// mesh and one material, so a change to either shows on all of them.
void balls(Scene& scene, const Vector3& above, Color color, int count) {
  auto* dropper = scene.createObject("Ball Dropper")->addComponent<BallDropper>();
  dropper->above = above;
  std::shared_ptr<Mesh> mesh = Mesh::sphere(0.22f, 16, 10);
  std::shared_ptr<Material> look = material("Ball", color, 0.7f);
  for (int i = 0; i < count; ++i) {
    GameObject* ball = meshObject(scene, "Ball", mesh, look, above);
    ball->addComponent<SphereCollider>()->setRadius(0.22f);
    dropper->balls.emplace_back(ball->addComponent<Rigidbody>());
    ball->setActive(false);
  }
}

void peel(Scene& scene) {
  GameObject* t = scene.createTemplate("Peel");
  t->transform().setPosition({0, 3.4f, 0});
  t->addComponent<MeshFilter>(Mesh::box({1.3f, 0.1f, 1.3f}));
  auto look = material("Peel", {0.95f, 0.62f, 0.2f, 1});
  look->setFloat("_Grow", 0.0f);
  auto* renderer = t->addComponent<MeshRenderer>();
  renderer->setSharedMaterial(look);
  t->addComponent<BoxCollider>()->setSize({1.3f, 0.1f, 1.3f});
  auto* body = t->addComponent<Rigidbody>();
  // Kinematic, so gravity leaves the peel hanging at its height until this is switched off.
  body->setKinematic(true);
  auto* object = t->addComponent<PeelObject>();
  object->_renderer = renderer;
  object->_rb = body;
  auto* controller = scene.createObject("PeelController")->addComponent<PeelController>();
  controller->_peelTemplate = object;
  scene.createObject("Peeler")->addComponent<Peeler>();
}

// A short tone that falls from `from` to `to` Hz under a quick decay.
std::shared_ptr<AudioClip> chirp(const char* name, double from, double to, double seconds) {
  constexpr int rate = 22050;
  const int frames = static_cast<int>(rate * seconds);
  std::vector<float> samples(static_cast<size_t>(frames));
  double phase = 0;
  for (int i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / rate;
    // The phase is summed sample by sample because the pitch changes along the way; taking the
    // sine of the current pitch times t would sweep past the end pitch. A rising tone works as
    // well, as with the pick sound's 1200 to 1800 Hz.
    phase += 2 * std::numbers::pi * (from + (to - from) * t / seconds) / rate;
    // The decay has almost silenced the tone by its end, so it doesn't break off with a click:
    // exp(-30 * 0.15) is about 0.011.
    samples[static_cast<size_t>(i)] =
        static_cast<float>(std::sin(phase) * std::exp(-t * 30.0) * 0.4);
  }
  return AudioClip::fromSamples(name, std::move(samples), 1, rate);
}

// The manager's templates: each starts playing as soon as a copy exists.
void sounds(Scene& scene) {
  auto* manager = scene.createObject("SoundManager")->addComponent<SoundManager>();
  // The clip names match those that PickCounter and BallDropper pass to PlaySound(), so they have
  // to be changed together.
  for (auto clip : {chirp("pick", 1200, 1800, 0.15), chirp("drop", 500, 220, 0.2)}) {
    GameObject* t = scene.createTemplate(clip->name() + " sound");
    auto* source = t->addComponent<AudioSource>(clip);
    source->setVolume(0.6f);
    manager->audioSources.emplace_back(source);
  }
}

}  // namespace

void buildWorkshopScreen(Scene& scene) {
  sounds(scene);
  Camera* view = camera(scene, {0, 6.5f, -17}, {14, 0, 0}, {0.17f, 0.2f, 0.26f, 1});

  GameObject* ground = meshObject(scene, "Ground", Mesh::box({12, 0.4f, 8}),
                                  material("Ground", {0.4f, 0.42f, 0.38f, 1}), {0, -0.2f, 0});
  ground->addComponent<BoxCollider>()->setSize({12, 0.4f, 8});

  auto* water =
      field<BuoyancyFIeld>(scene, {-2.4f, 1.25f, 0}, {2.2f, 2.5f, 2.2f}, {0.2f, 0.45f, 0.9f, 1});
  water->_buoyancyForce = -6.0f;  // just stronger than gravity while it grows
  auto* pull =
      field<ForceField>(scene, {2.4f, 1.25f, 0}, {2.2f, 2.5f, 2.2f}, {0.6f, 0.3f, 0.8f, 1});
  pull->_force = 12.0f;
  balls(scene, {-2.4f, 7, 0}, {0.55f, 0.8f, 1.0f, 1}, 8);
  balls(scene, {2.4f, 7, 0}, {0.85f, 0.6f, 1.0f, 1}, 8);

  auto* picks = scene.createObject("Pick-up Manager")->addComponent<PickUpAbleManager>();
  picks->_camera = view;
  ingredient(scene, {-2.2f, 6.2f, -4}, {0.95f, 0.3f, 0.3f, 1});
  ingredient(scene, {0, 6.2f, -4}, {0.98f, 0.85f, 0.25f, 1});
  ingredient(scene, {0.15f, 6.3f, -3.1f}, {0.4f, 0.85f, 0.4f, 1});  // behind: one tap picks both
  ingredient(scene, {2.2f, 6.2f, -4}, {0.95f, 0.55f, 0.85f, 1});

  peel(scene);

  // Everything on this canvas is a label with raycasts off, so the interface takes no taps meant
  // for the ingredients or the peel, and with no controls to set up it needn't be put to sleep.
  Transform& root = canvas(scene);
  GameObject* title = element(scene, "Title", root, {0.5f, 1}, {0, -110}, {1000, 100});
  label(title, "WORKSHOP", 64, {1.0f, 0.85f, 0.4f, 1})->setFont("DejaVuSans-Bold");
  GameObject* hint = element(scene, "Hint", root, {0.5f, 1}, {0, -200}, {1000, 70});
  label(hint, "tap an ingredient - hold to peel", 40, {0.85f, 0.9f, 1.0f, 0.9f});
  GameObject* fields = element(scene, "Fields", root, {0.5f, 0}, {0, 160}, {1000, 70});
  label(fields, "buoyancy field          force field", 40, {0.85f, 0.9f, 1.0f, 0.9f});
  GameObject* count = element(scene, "Picks", root, {0.5f, 1}, {0, -280}, {1000, 70});
  auto* counter = scene.createObject("Pick Counter")->addComponent<PickCounter>();
  counter->manager = picks;
  counter->label = label(count, "", 44);
}

}  // namespace Game
