// The renderer drawing real scenes headless: what must be on the picture.
#include <memory>

#include "RenderFixture.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MaterialPropertyBlock.hpp"
#include "platform/render/MeshFilter.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UIGroup.hpp"

namespace DesktopTest {
namespace {

const Color background{0.1f, 0.1f, 0.2f, 1};

Camera* addCamera(Scene& scene, Vector3 position) {
  GameObject* o = scene.createObject("Camera");
  o->tag = "MainCamera";
  o->transform().setPosition(position);
  auto* c = o->addComponent<Camera>();
  c->backgroundColor = background;
  return c;
}

std::shared_ptr<Material> flat(Color color) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->smoothness = 0;  // no highlight: the surface shows its colour, lit
  return m;
}

MeshRenderer* addMesh(Scene& scene, const char* name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, Transform* parent = nullptr) {
  GameObject* o = scene.createObject(name, parent);
  o->addComponent<MeshFilter>(std::move(mesh));
  auto* r = o->addComponent<MeshRenderer>();
  r->setSharedMaterial(std::move(material));
  return r;
}

// A canvas whose units are screen pixels.
GameObject* pixelCanvas(Scene& scene) {
  GameObject* o = scene.createObject("Canvas");
  auto* canvas = o->addComponent<Canvas>();
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  return o;
}

// An element placed by its centre in screen pixels.
GameObject* element(Scene& scene, GameObject* parent, const char* name, Vector2 centre,
                    Vector2 size) {
  GameObject* o = scene.createObject(name, &parent->transform());
  auto* r = o->addComponent<RectTransform>();
  r->setAnchors({0, 0}, {0, 0});
  r->setAnchoredPosition(centre);
  r->setSizeDelta(size);
  return o;
}

class RendererTest : public RenderFixture {};

// The known scene: a cob of 200 instanced seeds, a label and a half-filled
// image. The seeds show in their colour where they are, in one draw call.
TEST_F(RendererTest, CobOfInstancedSeedsLabelAndHalfFilledImage) {
  Scene scene;
  Camera* camera = addCamera(scene, {0, 0, -6});
  GameObject* cob = scene.createObject("Cob");
  MeshRenderer* core =
      addMesh(scene, "Core", Mesh::cylinder(), flat({0.3f, 0.5f, 0.2f, 1}), &cob->transform());
  core->transform().setLocalEulerAngles({0, 0, 90});
  const Color seedColor{1.0f, 0.8f, 0.05f, 1};
  auto seedMesh = Mesh::sphere(0.5f, 12, 8);
  auto seedMaterial = flat(seedColor);
  Transform* front = nullptr;
  for (int ring = 0; ring < 10; ++ring) {
    for (int k = 0; k < 20; ++k) {
      float angle = static_cast<float>(k) * 18.0f;
      Quaternion around = angleAxis(angle, {1, 0, 0});
      MeshRenderer* seed = addMesh(scene, "Seed", seedMesh, seedMaterial, &cob->transform());
      seed->transform().setLocalPosition(around * Vector3(-1.8f + 0.4f * ring, 0.55f, 0));
      seed->transform().setLocalScale(Vector3(0.3f));
      // The seed of the middle ring that faces the camera (at -Z).
      if (ring == 5 && k == 15) front = &seed->transform();
    }
  }
  ASSERT_NE(front, nullptr);

  GameObject* canvas = pixelCanvas(scene);
  GameObject* labelObject = element(scene, canvas, "Label", {135, 420}, {200, 50});
  auto* label = labelObject->addComponent<TextLabel>();
  label->setText("SCORE 42");
  label->setFontSize(32);
  label->setColor(Colors::white);
  GameObject* imageObject = element(scene, canvas, "Bar", {135, 60}, {200, 40});
  auto* image = imageObject->addComponent<Image>();
  image->setColor({1, 0, 1, 1});
  image->setFillAmount(0.5f);

  Gles3::Bitmap picture = frame(scene);

  Vector3 seedOnScreen = camera->worldToScreenPoint(front->position());
  Rgb seed = at(picture, seedOnScreen.x, seedOnScreen.y);
  // Lit yellow: strong red and green, little blue; nothing like the core or the background.
  EXPECT_GT(seed.r, 150) << seed;
  EXPECT_GT(seed.g, 110) << seed;
  EXPECT_LT(seed.b, seed.g / 3) << seed;
  EXPECT_TRUE(near(at(picture, 135, 300), rgb(background), 2));
  // Core, 200 seeds in one instanced call, and the whole interface in one.
  EXPECT_EQ(drawCalls, 3);

  // The label's pixels: white ink inside its rectangle, none around it.
  int inside = 0, outside = 0;
  for (int y = 380; y < 460; ++y) {
    for (int x = 20; x < 250; ++x) {
      Rgb p = at(picture, static_cast<float>(x), static_cast<float>(y));
      if (p.r < 200 || p.g < 200 || p.b < 200) continue;
      bool in = x >= 35 && x < 235 && y >= 395 && y < 445;
      (in ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);

  // Half filled from the left: the left half of [35, 235) x [40, 80) is magenta.
  int filled = 0;
  for (int y = 42; y < 78; ++y) {
    for (int x = 35; x < 235; ++x) {
      Rgb p = at(picture, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      bool magenta = near(p, {255, 0, 255}, 8);
      if (magenta) ++filled;
      if (x < 132) {
        EXPECT_TRUE(magenta) << x << "," << y << " " << p;
      } else if (x > 137) {
        EXPECT_TRUE(near(p, rgb(background), 2)) << x << "," << y << " " << p;
      }
    }
  }
  EXPECT_NEAR(filled, 100 * 36, 36 * 2);
}

TEST_F(RendererTest, ImageFillsFollowMethodAndOriginAndGroupsFadeThem) {
  struct Case {
    Image::FillMethod method;
    int origin;
    Vector2 filledPoint, emptyPoint;  // screen points inside the rectangle [85,185] x [190,290]
  };
  const Case cases[] = {
      {Image::FillMethod::Horizontal, 0, {100, 240}, {170, 240}},
      {Image::FillMethod::Horizontal, 1, {170, 240}, {100, 240}},
      {Image::FillMethod::Vertical, 0, {135, 205}, {135, 275}},
      {Image::FillMethod::Vertical, 1, {135, 275}, {135, 205}},
      // A quarter round the centre from the bottom, clockwise: the lower-left quarter.
      {Image::FillMethod::Radial360, 0, {110, 215}, {160, 215}},
  };
  for (const Case& c : cases) {
    Scene scene;
    addCamera(scene, {0, 0, -6});
    GameObject* canvas = pixelCanvas(scene);
    auto* image = element(scene, canvas, "Fill", {135, 240}, {100, 100})->addComponent<Image>();
    image->setColor({0, 1, 0, 1});
    image->setFillMethod(c.method);
    image->setFillOrigin(c.origin);
    image->setFillAmount(c.method == Image::FillMethod::Radial360 ? 0.25f : 0.5f);
    // Half-transparent, through its group.
    GameObject* faded = element(scene, canvas, "Faded", {135, 60}, {100, 40});
    faded->addComponent<UIGroup>()->setAlpha(0.5f);
    faded->addComponent<Image>()->setColor({1, 1, 1, 1});

    Gles3::Bitmap picture = frame(scene);
    SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.origin);
    EXPECT_TRUE(near(at(picture, c.filledPoint.x, c.filledPoint.y), {0, 255, 0}, 4));
    EXPECT_TRUE(near(at(picture, c.emptyPoint.x, c.emptyPoint.y), rgb(background), 2));
    Rgb mix = rgb((background + Colors::white) * 0.5f);
    EXPECT_TRUE(near(at(picture, 135, 60), mix, 3)) << at(picture, 135, 60) << " vs " << mix;
  }
}

// "_Heat" from an override block tints only its renderer; "_Grow" reveals
// the lower part of a mesh; particles draw where they are, in their colour.
TEST_F(RendererTest, ShaderFloatsAndOverrideBlocksAndParticles) {
  Scene scene;
  Camera* camera = addCamera(scene, {0, 0, -6});
  auto grey = flat({0.6f, 0.6f, 0.6f, 1});
  MeshRenderer* plain = addMesh(scene, "Plain", Mesh::box(), grey);
  plain->transform().setPosition({-1.2f, 1.2f, 0});
  MeshRenderer* hot = addMesh(scene, "Hot", Mesh::box(), grey);
  hot->transform().setPosition({1.2f, 1.2f, 0});
  MaterialPropertyBlock block;
  block.setFloat("_Heat", 1.0f);
  hot->setPropertyBlock(block);
  auto growing = flat({0.6f, 0.6f, 0.6f, 1});
  growing->setFloat("_Grow", 0.5f);
  MeshRenderer* peel = addMesh(scene, "Peel", Mesh::box({1, 2, 1}), growing);
  peel->transform().setPosition({-1.2f, -1.5f, 0});

  GameObject* sparks = scene.createObject("Sparks");
  auto* system = sparks->addComponent<ParticleSystem>();
  system->main.playOnAwake = false;
  system->main.simulationSpace = ParticleSimulationSpace::World;
  system->main.startSpeed = 0.0f;
  system->main.startLifetime = 10.0f;
  system->main.startSize = 0.8f;
  system->main.startColor = Color(0, 0, 1, 1);
  system->shape.enabled = false;
  ParticleSystem::EmitParams params;
  params.position = Vector3(1.2f, -1.5f, 0);
  system->emit(params, 3);

  Gles3::Bitmap picture = frame(scene);
  auto pixel = [&](Vector3 world) {
    Vector3 s = camera->worldToScreenPoint(world);
    return at(picture, s.x, s.y);
  };
  Rgb neutral = pixel({-1.2f, 1.2f, -0.5f});
  Rgb tinted = pixel({1.2f, 1.2f, -0.5f});
  EXPECT_TRUE(near(neutral, {neutral.r, neutral.r, neutral.r}, 12)) << neutral;
  EXPECT_GT(tinted.r, neutral.r + 40) << tinted << " vs " << neutral;
  EXPECT_LT(tinted.b, neutral.b - 40) << tinted << " vs " << neutral;
  EXPECT_TRUE(near(pixel({-1.2f, -2.0f, -0.5f}), neutral, 40));         // lower half: drawn
  EXPECT_TRUE(near(pixel({-1.2f, -0.9f, -0.5f}), rgb(background), 2));  // upper half: not
  Rgb spark = pixel({1.2f, -1.5f, 0});
  EXPECT_GT(spark.b, 200) << spark;
  EXPECT_LT(spark.r, 60) << spark;
}

}  // namespace
}  // namespace DesktopTest
