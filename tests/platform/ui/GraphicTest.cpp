/*
 * Checks the geometry and colour that Image, TextLabel and a custom Graphic hand over for drawing,
 * and when that geometry is rebuilt. Most tests change a property and read mesh(), which gives
 * vertices in local space around the pivot and needs no driver.step() to catch up.
 * appendScreenMesh() instead adds vertices in screen space, with tint and group alpha already
 * applied. Steps are needed where input or culling is involved.
 */
#include "platform/ui/Graphic.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "UiFixture.hpp"
#include "platform/Log.hpp"
#include "platform/ui/CanvasSystem.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UIGroup.hpp"

namespace UiTest {
namespace {

class GraphicTest : public UiFixture {};

TEST_F(GraphicTest, FillAmountIsClampedAndCutsTheQuad) {
  auto* image = element("bar", {500, 500}, {200, 20})->addComponent<Image>();
  const struct {
    // NaN is stored as 0, since a plain min/max clamp could let it through to the vertex
    // positions; infinity clamps to 1 like any other large value.
    float in, stored;
  } cases[] = {{0.5f, 0.5f}, {-1, 0}, {1.5f, 1}, {std::nanf(""), 0}, {INFINITY, 1}};
  for (const auto& c : cases) {
    image->setFillAmount(c.in);
    EXPECT_EQ(image->fillAmount(), c.stored) << c.in;
  }

  // Local space: the rectangle is -100..100 wide around the pivot.
  auto xExtent = [&] {
    const auto& v = image->mesh().vertices();
    float lo = INFINITY, hi = -INFINITY;
    for (const UIVertex& p : v) {
      lo = std::min(lo, p.position.x);
      hi = std::max(hi, p.position.x);
    }
    return std::pair{lo, hi};
  };
  // A quarter of 200 is 50, so the bar covers -100..-50 from the left; fill origin 1 measures the
  // same 50 from the right edge, giving 50..100.
  image->setFillAmount(0.25f);
  EXPECT_EQ(xExtent(), (std::pair{-100.0f, -50.0f}));
  image->setFillOrigin(1);
  EXPECT_EQ(xExtent(), (std::pair{50.0f, 100.0f}));
  // An empty fill gives no vertices at all rather than a quad of zero width.
  image->setFillAmount(0);
  EXPECT_EQ(image->mesh().vertexCount(), 0u);
}

TEST_F(GraphicTest, RadialFillStaysOnTheRectangleAndCoversItsShare) {
  auto* image = element("timer", {500, 500}, {100, 100})->addComponent<Image>();
  image->setFillMethod(Image::FillMethod::Radial360);
  for (float amount : {0.1f, 0.125f, 0.3f, 0.5f, 0.8f, 1.0f}) {
    image->setFillAmount(amount);
    const VertexHelper& m = image->mesh();
    float area = 0;
    // Writing the bound as i + 2 < size avoids subtracting from an unsigned size, which would wrap
    // around on an empty mesh.
    for (size_t i = 0; i + 2 < m.indices().size(); i += 3) {
      Vector2 a = m.vertices()[m.indices()[i]].position;
      Vector2 b = m.vertices()[m.indices()[i + 1]].position;
      Vector2 c = m.vertices()[m.indices()[i + 2]].position;
      // Half the absolute cross product is the triangle's area; taking the absolute value makes
      // the winding order irrelevant.
      area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    for (const UIVertex& v : m.vertices()) {
      EXPECT_LE(std::fabs(v.position.x), 50.001f);
      EXPECT_LE(std::fabs(v.position.y), 50.001f);
    }
    // The full square is 10000, so 0.125 must cover 1250: the triangle between the centre, an edge
    // midpoint and a corner, with legs of 50 and 50. At other amounts a share of the turn need not
    // equal the same share of the area, so only the bounds are checked.
    if (amount == 0.125f || amount == 0.5f || amount == 1.0f) {
      EXPECT_NEAR(area, 10000 * amount, 1)
          << amount;  // shares that end on a corner or an edge midpoint
    }
  }
}

// A graphic that draws nothing, as pointer-only areas are built.
class Invisible : public Graphic {
 public:
  // Both overrides count the request and do not call the base, so a count shows that Graphic goes
  // through these virtual methods.
  int rebuildRequests = 0;
  void setVerticesDirty() override { ++rebuildRequests; }
  void setMaterialDirty() override { ++rebuildRequests; }

 protected:
  void onPopulateMesh(VertexHelper& vh) override { vh.clear(); }
  void onCullingChanged() override {
    // The base runs first so that Graphic's own handling is kept; the log line then gives the new
    // state.
    Graphic::onCullingChanged();
    Log::info("culled " + std::string(culled() ? "on " : "off ") + name());
  }
};

TEST_F(GraphicTest, DerivedGraphicOverridesGeometryRebuildsAndCulling) {
  GameObject* o = element("area", {540, 960}, {1080, 1920});
  auto* g = o->addComponent<Invisible>();
  o->addComponent<Recorder>()->events = &events;
  g->setColor({1, 0, 0, 1});
  EXPECT_EQ(g->rebuildRequests, 3);  // enable (both), colour: the overrides took them
  EXPECT_EQ(g->mesh().vertexCount(), 0u);

  input().touchBegan(0, {10, 10});
  driver.step();
  EXPECT_EQ(events,
            (std::vector<std::string>{"1 down area #0"}));  // drawing nothing, still a target

  Log::Capture log;
  // At this position the area spans -5540..-4460 in x, wholly off screen. The second step that
  // follows shows that the change is reported once and not on each frame.
  o->getComponent<RectTransform>()->setAnchoredPosition({-5000, 960});
  driver.step();
  driver.step();
  o->getComponent<RectTransform>()->setAnchoredPosition({540, 960});
  driver.step();
  EXPECT_EQ(log.count(LogLevel::Info, "culled on area"), 1u);
  EXPECT_EQ(log.count(LogLevel::Info, "culled off area"), 1u);
  // A graphic back on screen is collected even though its mesh is empty.
  std::vector<Graphic*> drawn;
  scene.service<CanvasSystem>().collectGraphics(drawn);
  EXPECT_EQ(drawn, (std::vector<Graphic*>{g}));
}

TEST_F(GraphicTest, MeshRebuildsWhenTheRectangleChangesSize) {
  auto* image = element("box", {500, 500}, {100, 100})->addComponent<Image>();
  // Vertex 2 is the top-right corner, so its x is half the width: 50 for 100, then 150 for 300.
  EXPECT_FLOAT_EQ(image->mesh().vertices()[2].position.x, 50);
  image->rectTransform()->setSizeDelta({300, 100});
  EXPECT_FLOAT_EQ(image->mesh().vertices()[2].position.x, 150);
}

TEST_F(GraphicTest, ScreenMeshCarriesPlacementTintAndGroupAlpha) {
  GameObject* panel = element("panel", {540, 960}, {1080, 1920});
  panel->addComponent<UIGroup>()->setAlpha(0.5f);
  auto* image = element("icon", {100, 200}, {20, 40}, panel)->addComponent<Image>();
  image->setColor({1, 1, 1, 0.8f});
  image->setTint({0.5f, 1, 1, 1});
  std::vector<UIVertex> vertices(3);  // already holding another graphic's
  std::vector<uint32_t> indices;
  image->appendScreenMesh(vertices, indices);
  ASSERT_EQ(vertices.size(), 7u);
  // Indices must be offset by the three vertices already in the buffer, so the quad uses 3 to 6
  // and not 0 to 3.
  EXPECT_EQ(indices, (std::vector<uint32_t>{3, 4, 5, 5, 6, 3}));
  EXPECT_EQ(vertices[3].position, Vector2(90, 180));  // bottom-left corner on screen
  EXPECT_EQ(vertices[5].position, Vector2(110, 220));
  EXPECT_FLOAT_EQ(vertices[3].color.r, 0.5f);
  // Colour alpha 0.8 times tint alpha 1 times group alpha 0.5 gives 0.4; red is 1 times the tint's
  // 0.5.
  EXPECT_FLOAT_EQ(vertices[3].color.a, 0.4f);
}

TEST_F(GraphicTest, TextLabelRefusesABadFontSize) {
  auto* label = element("label", {500, 500}, {300, 60})->addComponent<TextLabel>();
  Log::Capture log;
  label->setFontSize(-3);
  // A refused size leaves the previous one, here the default of 40, in place.
  EXPECT_EQ(label->fontSize(), 40.0f);
  EXPECT_EQ(log.countContaining("TextLabel 'label': refused font size"), 1u);
}

TEST_F(GraphicTest, TextLabelTakesTextOfAnyLengthAndRebuildsOnlyOnAChange) {
  auto* label = element("label", {500, 500}, {300, 60})->addComponent<TextLabel>();
  const struct {
    std::string in;
    bool rebuild;
  } steps[] = {{"120", true}, {"121", true}, {"121", false}, {"1000", true},
               {"9", true},   {"", true},    {"", false},    {"x12345", true}};
  for (const auto& step : steps) {
    // Reading the mesh clears the dirty flag, so the check below reflects this setText() alone.
    // Each step is compared with the text left by the one before, which is why the second "121"
    // and the second "" cause no rebuild.
    label->mesh();
    label->setText(step.in);
    EXPECT_EQ(label->text(), step.in);
    EXPECT_EQ(label->verticesDirty(), step.rebuild) << step.in;
  }
  // A view into its own text, shorter and of the same length.
  label->setText(std::string_view(label->text()).substr(1, 3));
  // The label held "x12345", so characters 1 to 3 are "123". The view points into the very string
  // being replaced, so setText() must not overwrite that storage before it has read it.
  EXPECT_EQ(label->text(), "123");
  label->setText(std::string_view(label->text()));
  EXPECT_EQ(label->text(), "123");
}

}  // namespace
}  // namespace UiTest
