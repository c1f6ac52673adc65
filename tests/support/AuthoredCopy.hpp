// For the copy tests of the game components: a template object to author a
// component on, and a copy of it made the way content makes cobs and effects
// (Scene::instantiate), left asleep so no call point touches its fields.
// Refs the tests author point at objects outside the template, so a copy
// keeps them as they are and they compare by target.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Curve.hpp"
#include "platform/Scene.hpp"
#include "platform/TypeName.hpp"

namespace CornTest {

class AuthoredCopy {
 public:
  AuthoredCopy() {
    // Copies go under an inactive object: awake() waits for an activation
    // that never comes, so the copy reads as its copy constructor left it.
    shelf_ = scene.createObject("shelf");
    shelf_->setActive(false);
  }

  // A component of type T on a new template tree, for the test to author.
  template <class T>
  T& authored() {
    return *scene.createTemplate(Platform::typeName<T>())->template addComponent<T>();
  }

  // An inactive object in the live scene for authored references to point
  // at; components added to it sleep as well.
  Platform::GameObject& outside(const std::string& name = "outside") {
    Platform::GameObject* o = scene.createObject(name);
    o->setActive(false);
    return *o;
  }
  template <class T>
  T* outside() {
    return outside(Platform::typeName<T>()).template addComponent<T>();
  }

  template <class T>
  T& copyOf(const T& original) {
    T* copy = scene.instantiate(original, &shelf_->transform());
    EXPECT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    return *copy;
  }

  Platform::Scene scene;

 private:
  Platform::GameObject* shelf_ = nullptr;
};

// Curves and gradients have no equality of their own; two that agree on their
// keys agree everywhere.
inline bool sameCurve(const Platform::AnimationCurve& a, const Platform::AnimationCurve& b) {
  if (a.keys().size() != b.keys().size()) return false;
  for (size_t i = 0; i < a.keys().size(); ++i) {
    const Platform::Keyframe& x = a.keys()[i];
    const Platform::Keyframe& y = b.keys()[i];
    if (x.time != y.time || x.value != y.value || x.inTangent != y.inTangent ||
        x.outTangent != y.outTangent) {
      return false;
    }
  }
  return true;
}

inline bool sameGradient(const Platform::Gradient& a, const Platform::Gradient& b) {
  if (a.mode != b.mode || a.colorKeys().size() != b.colorKeys().size() ||
      a.alphaKeys().size() != b.alphaKeys().size()) {
    return false;
  }
  for (size_t i = 0; i < a.colorKeys().size(); ++i) {
    if (a.colorKeys()[i].color != b.colorKeys()[i].color ||
        a.colorKeys()[i].time != b.colorKeys()[i].time) {
      return false;
    }
  }
  for (size_t i = 0; i < a.alphaKeys().size(); ++i) {
    if (a.alphaKeys()[i].alpha != b.alphaKeys()[i].alpha ||
        a.alphaKeys()[i].time != b.alphaKeys()[i].time) {
      return false;
    }
  }
  return true;
}

// A curve and a gradient unlike any component's default.
inline Platform::AnimationCurve authoredCurve() {
  return Platform::AnimationCurve::easeInOut(0, 0.25f, 2, 0.75f);
}
inline Platform::Gradient authoredGradient() {
  return Platform::Gradient({{Platform::Color(1, 0, 0, 1), 0}, {Platform::Color(0, 0, 1, 1), 1}},
                            {{0.5f, 0}, {1, 1}});
}

}  // namespace CornTest

// The copy's field equals the original's, named in the failure.
#define EXPECT_COPIED(copy, original, field) \
  EXPECT_EQ((copy).field, (original).field) << #field " was not copied"
#define EXPECT_COPIED_CURVE(copy, original, field) \
  EXPECT_TRUE(CornTest::sameCurve((copy).field, (original).field)) << #field " was not copied"
#define EXPECT_COPIED_GRADIENT(copy, original, field) \
  EXPECT_TRUE(CornTest::sameGradient((copy).field, (original).field)) << #field " was not copied"

// EXPECT_COPIED for each field named: EXPECT_COPIED_FIELDS(copy, original, a, b, c).
#define EXPECT_COPIED_FIELDS(copy, original, ...) \
  __VA_OPT__(CORN_COPY_EXPAND(CORN_COPY_EACH(copy, original, __VA_ARGS__)))
// The usual recursion through __VA_OPT__: each rescan expands one more field.
#define CORN_COPY_PARENS ()
#define CORN_COPY_EXPAND(...) CORN_COPY_EXPAND3(CORN_COPY_EXPAND3(CORN_COPY_EXPAND3(__VA_ARGS__)))
#define CORN_COPY_EXPAND3(...) CORN_COPY_EXPAND2(CORN_COPY_EXPAND2(CORN_COPY_EXPAND2(__VA_ARGS__)))
#define CORN_COPY_EXPAND2(...) CORN_COPY_EXPAND1(CORN_COPY_EXPAND1(CORN_COPY_EXPAND1(__VA_ARGS__)))
#define CORN_COPY_EXPAND1(...) __VA_ARGS__
#define CORN_COPY_EACH(copy, original, field, ...) \
  EXPECT_COPIED(copy, original, field);            \
  __VA_OPT__(CORN_COPY_AGAIN CORN_COPY_PARENS(copy, original, __VA_ARGS__))
#define CORN_COPY_AGAIN() CORN_COPY_EACH
