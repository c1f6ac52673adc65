// A scene with a full-screen canvas (1080x1920 screen, scale 1) and helpers
// to hang elements under it and to play pointer input frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessDriver.hpp"
#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEventData.hpp"
#include "platform/ui/PointerReceivers.hpp"
#include "platform/ui/RectTransform.hpp"

namespace UiTest {

using namespace Platform;

// Writes "down A", "up A", "click A" lines (object name) with the frame number.
class Recorder : public Component,
                 public PointerDownReceiver,
                 public PointerUpReceiver,
                 public PointerClickReceiver {
 public:
  std::vector<std::string>* events = nullptr;

 protected:
  void onPointerDown(const PointerEventData& e) override { write("down", e); }
  void onPointerUp(const PointerEventData& e) override { write("up", e); }
  void onPointerClick(const PointerEventData& e) override { write("click", e); }

 private:
  void write(const char* what, const PointerEventData& e) {
    if (events) {
      events->push_back(std::to_string(time().frameCount) + " " + what + " " + name() + " #" +
                        std::to_string(e.pointerId));
    }
  }
};

class UiFixture : public ::testing::Test {
 protected:
  // The screen size is process-wide: every test starts from, and leaves, the default.
  UiFixture() : driver(scene) {
    Screen::resetSize();
    canvasObject = scene.createObject("Canvas");
    canvas = canvasObject->addComponent<Canvas>();
  }
  ~UiFixture() override { Screen::resetSize(); }

  // An element placed by its centre (in screen pixels, with the canvas at scale 1).
  GameObject* element(const std::string& name, Vector2 centre, Vector2 size,
                      GameObject* parent = nullptr) {
    GameObject* o = scene.createObject(name, &(parent ? parent : canvasObject)->transform());
    auto* r = o->addComponent<RectTransform>();
    // Anchored at the parent's bottom-left corner: positions read as screen pixels at the top.
    r->setAnchors({0, 0}, {0, 0});
    r->setSizeDelta(size);
    r->setAnchoredPosition(centre);
    return o;
  }

  GameObject* target(const std::string& name, Vector2 centre, Vector2 size,
                     GameObject* parent = nullptr) {
    GameObject* o = element(name, centre, size, parent);
    o->addComponent<Image>();
    o->addComponent<Recorder>()->events = &events;
    return o;
  }

  Input& input() { return driver.input(); }

  Scene scene;
  HeadlessDriver driver;
  GameObject* canvasObject;
  Canvas* canvas;
  std::vector<std::string> events;
};

}  // namespace UiTest
