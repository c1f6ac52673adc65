/*
 * Stateless builders that set up the recurring parts of a screen and hand back the piece a caller
 * goes on to configure. The interface builders stack: element() places an object under a parent,
 * panel() or label() gives it something to draw, and button() combines all three, with the face on
 * the button's own object and the caption on a child.
 */
#include "game/screens/ScreenKit.hpp"

#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

namespace Game::ScreenKit {

using namespace Platform;

Camera* camera(Scene& scene, const Vector3& position, const Vector3& eulerAngles,
               Color background) {
  GameObject* o = scene.createObject("Main Camera");
  o->tag = "MainCamera";
  o->transform().setPosition(position);
  o->transform().setEulerAngles(eulerAngles);
  auto* c = o->addComponent<Camera>();
  c->backgroundColor = background;
  c->setFieldOfView(45);
  return c;
}

Transform& canvas(Scene& scene) {
  GameObject* o = scene.createObject("Canvas");
  o->addComponent<Canvas>()->referenceResolution = {1080, 1920};
  return o->transform();
}

GameObject* element(Scene& scene, const char* name, Transform& parent, Vector2 anchor,
                    Vector2 position, Vector2 size) {
  GameObject* o = scene.createObject(name, &parent);
  auto* r = o->addComponent<RectTransform>();
  // Both anchors are the same point, so the element doesn't stretch with its parent and the size
  // delta is its whole size, such as 470 by 150 for a button.
  r->setAnchors(anchor, anchor);
  r->setAnchoredPosition(position);
  r->setSizeDelta(size);
  return o;
}

Image* panel(GameObject* object, Color color) {
  auto* image = object->addComponent<Image>();
  image->setColor(color);
  return image;
}

TextLabel* label(GameObject* object, std::string text, float fontSize, Color color) {
  auto* l = object->addComponent<TextLabel>();
  l->setText(std::move(text));
  l->setFontSize(fontSize);
  l->setColor(color);
  // Captions only show; the control under them takes the pointer.
  l->setRaycastTarget(false);
  return l;
}

Button* button(Scene& scene, const char* name, Transform& parent, Vector2 anchor, Vector2 position,
               Vector2 size, std::string caption, Color color) {
  GameObject* o = element(scene, name, parent, anchor, position, size);
  Image* face = panel(o, color);
  auto* b = o->addComponent<Button>();
  b->targetGraphic = face;
  // The caption is a child as large as the button itself, so it moves with the face and has the
  // full width for its text.
  GameObject* text = element(scene, "Caption", o->transform(), {0.5f, 0.5f}, {0, 0}, size);
  label(text, std::move(caption), 48);
  return b;
}

std::shared_ptr<Material> material(const char* name, Color color, float smoothness) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->color = color;
  m->smoothness = smoothness;
  return m;
}

}  // namespace Game::ScreenKit
