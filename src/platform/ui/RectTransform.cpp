/*
 * Works out where an element lies by climbing its ancestors. spaceOf finds the space an object
 * offers, and elementSpace first asks it for the parent's space, then applies the element's own
 * values, so the two recurse until a root canvas or the screen ends the climb. Queries store no
 * result and repeat the climb on each call; placeIn does a single step from a parent space the
 * caller already has.
 */
#include "platform/ui/RectTransform.hpp"

#include <cmath>

#include "platform/Scene.hpp"
#include "platform/device/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/ComponentLookup.hpp"

namespace Platform {

namespace {

// A space elements are placed in: the rectangle offered to children, and the
// matrix from that space to screen pixels.
struct UiSpace {
  Rect rect;
  Matrix4 toScreen{1.0f};
};

UiSpace spaceOf(Scene& scene, const GameObject* object);

// The child's own rectangle, its pivot's place in `parent`, from its values.
void place(const RectTransform& r, const Rect& parent, Rect& own, Vector2& pivotAt) {
  // In a parent {0, 0, 200, 100}, default values give both anchors at (100, 50), size (100, 100),
  // pivotAt (100, 50) and own {-50, -50, 100, 100}. With anchors 0 and 1 across, sizeDelta.x = -20
  // makes the width 200 - 20 = 180.
  Vector2 anchorMin = parent.min() + r.anchorMin() * parent.size();
  Vector2 anchorMax = parent.min() + r.anchorMax() * parent.size();
  Vector2 size = anchorMax - anchorMin + r.sizeDelta();
  pivotAt = anchorMin + (anchorMax - anchorMin) * r.pivot() + r.anchoredPosition();
  own = {-r.pivot().x * size.x, -r.pivot().y * size.y, size.x, size.y};
}

// Points meet the scale first, then the rotation, then the translation. Own space has its origin
// at the pivot, so the element turns and scales about the pivot; another order would swing or
// scale its offset too.
Matrix4 localMatrix(const RectTransform& r, const Vector2& pivotAt) {
  const Transform& t = r.gameObject().transform();
  Matrix4 m = glm::translate(Matrix4(1.0f), Vector3(pivotAt, 0.0f));
  m *= glm::mat4_cast(t.localRotation());
  return glm::scale(m, t.localScale());
}

UiSpace elementSpace(Scene& scene, const RectTransform& r) {
  UiSpace parent = spaceOf(scene, r.gameObject().parent());
  UiSpace own;
  Vector2 pivotAt;
  r.placeIn(parent.rect, parent.toScreen, own.rect, pivotAt, own.toScreen);
  return own;
}

UiSpace spaceOf(Scene& scene, const GameObject* object) {
  if (!object) {
    Vector2 screen = Screen::size();
    return {{0, 0, screen.x, screen.y}, Matrix4(1.0f)};
  }
  // Tested before RectTransform, so on a root canvas the canvas's rectangle wins over anchors and
  // sizeDelta. A nested canvas falls through and is placed like an ordinary element.
  if (Canvas* canvas = findExact<Canvas>(*object); canvas && canvas->isRootCanvas()) {
    return {canvas->canvasRect(), canvas->canvasToScreenMatrix()};
  }
  if (const RectTransform* r = findExact<RectTransform>(*object)) return elementSpace(scene, *r);
  // An object with neither component adds nothing, not even its Transform's rotation or scale.
  return spaceOf(scene, object->parent());
}

}  // namespace

void RectTransform::placeIn(const Rect& parentRect, const Matrix4& parentToScreen, Rect& rect,
                            Vector2& pivotPosition, Matrix4& toScreen) const {
  place(*this, parentRect, rect, pivotPosition);
  toScreen = parentToScreen * localMatrix(*this, pivotPosition);
}

Rect RectTransform::screenBounds(const Rect& r, const Matrix4& toScreen) {
  Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  // Starting from inverted infinities lets the first corner set both bounds. All four corners are
  // needed because rotation can make any of them the extreme one.
  Vector2 lo(INFINITY), hi(-INFINITY);
  for (const Vector2& c : corners) {
    Vector2 p(toScreen * Vector4(c, 0.0f, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::fromMinMax(lo, hi);
}

void RectTransform::stretchToParent() {
  anchorMin_ = {0, 0};
  anchorMax_ = {1, 1};
  anchoredPosition_ = {0, 0};
  sizeDelta_ = {0, 0};
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
  Rect parent = spaceOf(scene(), gameObject().parent()).rect;
  int i = axis == Axis::Horizontal ? 0 : 1;
  // Inverts the size formula of place: anchors 0 and 1 in a parent 300 wide give a region of 300,
  // so a size of 200 stores sizeDelta -100. The result holds for the parent's present size only;
  // with spread anchors the element still follows later changes.
  float region = (anchorMax_[i] - anchorMin_[i]) * parent.size()[i];
  sizeDelta_[i] = size - region;
}

Rect RectTransform::rect() const {
  // Same precedence as in spaceOf; elementSpace alone would place the root canvas by its anchors.
  if (Canvas* canvas = findExact<Canvas>(gameObject()); canvas && canvas->isRootCanvas()) {
    return canvas->canvasRect();
  }
  return elementSpace(scene(), *this).rect;
}

Vector2 RectTransform::localPivotPosition() const {
  Rect parent = spaceOf(scene(), gameObject().parent()).rect;
  Rect own;
  Vector2 pivotAt;
  place(*this, parent, own, pivotAt);
  return pivotAt;
}

Matrix4 RectTransform::localToScreenMatrix() const {
  return spaceOf(scene(), &gameObject()).toScreen;
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
  UiSpace s = spaceOf(scene(), &gameObject());
  const Rect& r = s.rect;
  Vector2 local[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  std::array<Vector2, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = Vector2(s.toScreen * Vector4(local[i], 0.0f, 1.0f));
  return out;
}

Rect RectTransform::worldRect() const {
  UiSpace sp = spaceOf(scene(), &gameObject());
  return screenBounds(sp.rect, sp.toScreen);
}

// Only the plane z = 0 matters: inverts the 2D part of the matrix.
bool RectTransform::screenToLocal(const Matrix4& m, const Vector2& screenPoint, Vector2& local) {
  // glm indexes column first, so m[1][0] is row 0 of column 1, the share of y in screen x.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  // The negated comparison also refuses a NaN determinant. On false, `local` is left unwritten.
  if (!(std::fabs(det) > 1e-12f)) return false;
  Vector2 p = screenPoint - Vector2(m[3][0], m[3][1]);
  local = {(d * p.x - b * p.y) / det, (-c * p.x + a * p.y) / det};
  return true;
}

bool RectTransform::screenPointToLocal(const Vector2& screenPoint, Vector2& local) const {
  return screenToLocal(spaceOf(scene(), &gameObject()).toScreen, screenPoint, local);
}

bool RectTransform::containsScreenPoint(const Vector2& screenPoint) const {
  UiSpace s = spaceOf(scene(), &gameObject());
  Vector2 local;
  // The && keeps `local` from being read when the matrix could not be inverted.
  return screenToLocal(s.toScreen, screenPoint, local) && s.rect.contains(local);
}

}  // namespace Platform
