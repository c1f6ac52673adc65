// The interface on the phone shapes players hold, from 20:9 to a 4:3 tablet:
// the heat bar, the cob icons, the score and the level label stay off the
// character's face (its head projected by the camera) and inside the screen,
// at their authored size and margins in canvas units, and text stays inside
// its panel. A headless picture at each shape shows the face where the camera
// says it is, uncovered. Set CORN_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/GameRig.hpp"
#include "platform/GameObject.hpp"
#include "platform/gles3/PngWriter.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/TextLabel.hpp"

namespace {

using GameTest::GameRig;
using GameTest::pixelAt;
using Platform::GameObject;
using Platform::Rect;
using Platform::Vector2;
using Platform::Vector3;

struct Shape {
  const char* name;
  int width;
  int height;
};

// The window's presets and a full-size tall phone.
constexpr Shape kShapes[] = {
    {"16:9", 540, 960}, {"18:9", 480, 960}, {"19.5:9", 444, 960},
    {"20:9", 432, 960}, {"4:3", 720, 960},  {"20:9 full size", 1080, 2400},
};

std::string str(const Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
         " " + std::to_string(static_cast<int>(r.width)) + "x" +
         std::to_string(static_cast<int>(r.height)) + "]";
}

// The head's outline as the main camera sees it: where the face is on screen.
Rect faceRect(Platform::Scene& scene) {
  GameObject* head = scene.find("Head");
  if (!head) return {};
  const Vector3 c = head->transform().position();
  const Vector3 half = head->transform().lossyScale() * 0.5f;
  Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  for (const Vector3 edge : {Vector3(half.x, 0, 0), Vector3(-half.x, 0, 0), Vector3(0, half.y, 0),
                             Vector3(0, -half.y, 0)}) {
    const Vector2 p(Platform::Camera::main()->worldToScreenPoint(c + edge));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::fromMinMax(lo, hi);
}

Rect rectOf(GameObject& o) {
  return o.getComponent<Platform::RectTransform>()->worldRect();
}

bool inside(const Rect& inner, const Rect& outer) {
  constexpr float e = 0.5f;
  return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e &&
         inner.yMax() <= outer.yMax() + e;
}

// The game at a shape with the first level's cobs shown on the gameplay screen.
struct ShapedGame {
  explicit ShapedGame(const Shape& shape, bool render)
      : game(GameTest::shippedContent(), render, shape.width, shape.height) {
    if (!game.ready()) return;
    game.step(2);
    // The menu goes when play starts; a new player's first menu may keep the
    // label hidden, but it is laid out all the same.
    GameObject& start = named("Start");
    startPanel = rectOf(start);
    for (const auto& child : start.children()) {
      if (child->name == "Level Label") levelLabel = rectOf(*child);
    }
    game.tap();
    game.runUntil([&] { return game.corn() && game.corn()->IsReady(); });
    game.step(30);  // the icons have faded in
  }
  GameObject& named(const char* name) {
    GameObject* o = game.scene->find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  std::vector<GameObject*> cobIcons() {
    std::vector<GameObject*> icons;
    for (Platform::Image* i : named("Level Indicator").getComponentsInChildren<Platform::Image>()) {
      if (i->gameObject().activeInHierarchy()) icons.push_back(&i->gameObject());
    }
    return icons;
  }
  GameRig game;
  Rect levelLabel, startPanel;
};

TEST(PhoneShapeLayout, NothingCoversTheFaceAndEverythingKeepsItsAuthoredSize) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    ShapedGame g(shape, true);
    ASSERT_TRUE(g.game.ready());
    const Rect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    const Rect face = faceRect(*g.game.scene);
    ASSERT_GT(face.width, 0);
    EXPECT_TRUE(inside(face, screen)) << "face " << str(face);

    std::vector<std::pair<std::string, GameObject*>> clear = {
        {"heat bar", &g.named("Heat Back")},
        {"score", &g.named("Score Panel")},
        {"cob row", &g.named("Level Indicator")},
    };
    const std::vector<GameObject*> icons = g.cobIcons();
    ASSERT_FALSE(icons.empty());
    for (GameObject* icon : icons) clear.emplace_back("cob icon", icon);
    // A panel touching the cheek reads as covering it: keep a clear band.
    const float scale = g.named("Window gameplay").getComponent<Platform::Canvas>()->scaleFactor();
    const float band = 24 * scale;
    const Rect nearFace{face.x - band, face.y - band, face.width + 2 * band,
                        face.height + 2 * band};
    std::vector<std::pair<std::string, Rect>> rects = {{"level label", g.levelLabel}};
    for (const auto& [what, o] : clear) rects.emplace_back(what, rectOf(*o));
    for (const auto& [what, r] : rects) {
      EXPECT_FALSE(r.overlaps(nearFace)) << what << " " << str(r) << " on the face " << str(face);
      EXPECT_TRUE(inside(r, screen)) << what << " " << str(r) << " off the screen";
    }

    // Authored sizes and margins, in canvas units.
    const Rect heat = rectOf(g.named("Heat Back"));
    EXPECT_NEAR(heat.x / scale, 36, 0.5f);
    EXPECT_NEAR(heat.width / scale, 60, 0.5f);
    EXPECT_NEAR(heat.height / scale, 640, 0.5f);
    const Platform::Vector2 iconSize = g.game.content.ui.cornIndicator.iconSize;
    for (GameObject* icon : icons) {
      EXPECT_NEAR(rectOf(*icon).width / scale, iconSize.x, 0.5f);
      EXPECT_NEAR(rectOf(*icon).height / scale, iconSize.y, 0.5f);
      EXPECT_TRUE(inside(rectOf(*icon), screen));
    }
    const Rect scorePanel = rectOf(g.named("Score Panel"));
    EXPECT_NEAR(screen.yMax() - scorePanel.yMax(), 50 * scale, 0.5f) << "top margin";

    // The heat label's words, centred under the bar, stay on the screen (bold
    // capitals are at most 0.8 of the font size wide).
    auto* heatLabel = g.named("Heat Label").getComponent<Platform::TextLabel>();
    const Rect heatText = rectOf(g.named("Heat Label"));
    const float words = heatLabel->text().size() * heatLabel->fontSize() * 0.8f * scale;
    EXPECT_GE(heatText.center().x - words * 0.5f, 0) << str(heatText);
    EXPECT_FALSE(heatText.overlaps(face)) << str(heatText);

    // Text inside its panel.
    EXPECT_TRUE(inside(rectOf(g.named("Score Value")), scorePanel));
    EXPECT_TRUE(inside(g.levelLabel, g.startPanel));
  }
}

// The pixel under a screen point (origin bottom-left, as the runtime has it).
TEST(PhoneShapeLayout, PicturesShowTheFaceWhereTheCameraPutsIt) {
  for (const Shape& shape : kShapes) {
    if (shape.width > 720) continue;  // the window's presets are enough to draw
    SCOPED_TRACE(shape.name);
    ShapedGame g(shape, true);
    ASSERT_TRUE(g.game.ready());
    const Platform::Gles3::Bitmap shot = g.game.screenshot();
    if (const char* dir = std::getenv("CORN_SCREENSHOT_DIR")) {
      Platform::Gles3::writePng(std::string(dir) + "/shape " + shape.name + ".png", shot);
    }
    // The cheeks, left and right of the face's middle, show the head's skin
    // and no panel; the drawn projection agrees with the one the layout used.
    const Rect face = faceRect(*g.game.scene);
    // Skin is warm whichever side the light is on; the panels are blue, the sky pale blue.
    for (float across : {0.15f, 0.85f}) {
      const Vector2 at{face.x + face.width * across, face.y + face.height * 0.45f};
      const uint8_t* p = pixelAt(shot, at);
      EXPECT_TRUE(p[0] > p[1] && p[1] > p[2] && p[0] > p[2] + 50)
          << "no skin at " << at.x << "," << at.y << ": " << int(p[0]) << " " << int(p[1]) << " "
          << int(p[2]);
    }
  }
}

}  // namespace
