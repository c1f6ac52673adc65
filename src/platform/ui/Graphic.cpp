/*
 * Changes of colour or tint, and a return from culling, only mark the geometry stale; mesh()
 * rebuilds it when next asked, and appendScreenMesh() then applies position, tint and group alpha
 * to a copy of each vertex. Canvas, group alpha and rectangle are looked up afresh on each call,
 * so moving the object in the hierarchy needs no notice here.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/ui/Canvas.hpp"
#include "platform/ui/ComponentLookup.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIGroup.hpp"

namespace Platform {

Graphic::Graphic() = default;

// The cached geometry is derived state: a copy builds its own.
void Graphic::setColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  setVerticesDirty();
}

void Graphic::setTint(const Color& tint) {
  if (tint == tint_) return;
  tint_ = tint;
  setVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
  return getComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (Canvas* c = findExact<Canvas>(*o)) return c;
  }
  return nullptr;
}

float Graphic::inheritedAlpha() const {
  return UIGroup::alphaFor(gameObject());
}

Color Graphic::drawColor() const {
  Color c = color_ * tint_;
  c.a *= inheritedAlpha();
  return c;
}

bool Graphic::isDrawn() const {
  if (!isActiveAndEnabled() || culled_) return false;
  Canvas* c = canvas();
  return c && c->isVisible();
}

bool Graphic::raycast(const Vector2& screenPoint) const {
  const RectTransform* r = rectTransform();
  Vector2 local;
  // The order matters: hitTest() may run only once screenToLocal() has succeeded and filled local.
  // Whether the graphic is enabled or a raycast target is not checked here.
  return r && RectTransform::screenToLocal(r->localToScreenMatrix(), screenPoint, local) &&
         hitTest(local, r->rect());
}

bool Graphic::takeMaterialDirty() {
  bool was = materialDirty_;
  materialDirty_ = false;
  return was;
}

const VertexHelper& Graphic::mesh() {
  const RectTransform* r = rectTransform();
  Vector2 size = r ? r->rect().size() : Vector2(0, 0);
  // A size change counts as a rebuild request because the corners are stored in local units; a
  // move alone leaves the mesh valid.
  if (verticesDirty_ || size != *builtSize_) {
    populateMesh(mesh_);
    builtSize_ = size;
    verticesDirty_ = false;
  }
  return mesh_;
}

void Graphic::appendScreenMesh(std::vector<UIVertex>& vertices, std::vector<uint32_t>& indices) {
  const RectTransform* r = rectTransform();
  if (!r) return;
  const VertexHelper& m = mesh();
  Matrix4 toScreen = r->localToScreenMatrix();
  // Vertices already carry the colour; add the tint and the groups' alpha.
  Color multiply = tint_;
  multiply.a *= inheritedAlpha();
  // Taken before anything is appended: with 8 vertices already in the buffer, this mesh's index 2
  // becomes 10.
  auto base = static_cast<uint32_t>(vertices.size());
  for (const UIVertex& v : m.vertices()) {
    UIVertex out = v;
    out.position = Vector2(toScreen * Vector4(v.position, 0.0f, 1.0f));
    out.color = v.color * multiply;
    vertices.push_back(out);
  }
  for (uint32_t i : m.indices()) indices.push_back(base + i);
}

void Graphic::populateMesh(VertexHelper& vh) {
  vh.clear();
  onPopulateMesh(vh);
}

void Graphic::onPopulateMesh(VertexHelper& vh) {
  const RectTransform* r = rectTransform();
  if (!r) return;
  Rect rc = r->rect();
  vh.addQuad({{rc.x, rc.y}, color_, {0, 0}}, {{rc.x, rc.yMax()}, color_, {0, 1}},
             {{rc.xMax(), rc.yMax()}, color_, {1, 1}}, {{rc.xMax(), rc.y}, color_, {1, 0}});
}

void Graphic::onCullingChanged() {
  if (!culled_) setVerticesDirty();
}

void Graphic::onEnable() {
  setAllDirty();
}

void Graphic::setCulled(bool culled) {
  if (culled == culled_) return;
  // Set before the hook runs, because onCullingChanged() reads the new state to tell coming back
  // from going away.
  culled_ = culled;
  onCullingChanged();
}

}  // namespace Platform
