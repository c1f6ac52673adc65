// Every authored field of the tween script, down to each entry of its groups,
// reaches a copy made from its template.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "animation/AnimationSettingsObject.hpp"
#include "animation/TweenAppendSequence.hpp"

using namespace QUOSK::Animations;
using CornTest::AuthoredCopy;
using Entry = TweenAppendSequence::Animations;
using Group = TweenAppendSequence::AnimationsSimultanious;

namespace {

Entry authoredEntry(float seed) {
  Entry e;
  e.animType = TweenAppendSequence::AnimTypes::rotation;
  e.Ease = Platform::Ease::InOutSine;
  e.changeVector = {seed, 2 * seed, 3 * seed};
  e.SetIncrement({1, 0, seed});
  e.duration = 0.5f + seed;
  e.delay = 0.1f * seed;
  e.loopType = Platform::LoopType::Yoyo;
  e.loopsAmoungt = 3;
  e.startColor = Platform::Color(seed, 0, 0, 1);
  e.endColor = Platform::Color(0, seed, 0, 1);
  e.isIncrimental = true;
  return e;
}

// Compares entry by entry, in order. The size check must come first, since the loop indexes both
// lists; if it fails, only this helper returns and the calling test goes on.
void expectSameGroup(const Group& copy, const Group& original) {
  EXPECT_EQ(copy.startScale, original.startScale);
  ASSERT_EQ(copy.animationsSimultanious.size(), original.animationsSimultanious.size());
  for (size_t i = 0; i < copy.animationsSimultanious.size(); ++i) {
    const Entry& c = copy.animationsSimultanious[i];
    const Entry& o = original.animationsSimultanious[i];
    EXPECT_COPIED_FIELDS(c, o, animType, Ease, changeVector);
    // The increment is read through its accessor, so it is compared apart from the plain fields.
    EXPECT_EQ(c.increment(), o.increment());
    EXPECT_COPIED_FIELDS(c, o, duration, delay, loopType, loopsAmoungt, startColor, endColor,
                         isIncrimental);
  }
}

TEST(AuthoredCopyTest, TweenAppendSequence) {
  AuthoredCopy t;
  // A new authored field needs a value here and a place in the comparisons below, or its loss in a
  // copy goes unnoticed.
  auto& a = t.authored<TweenAppendSequence>();
  a._animationsSequence = {Group{{authoredEntry(1), authoredEntry(2)}, {2, 2, 2}}};
  // This asset and the one for the default click are separate objects, so a copy that exchanged
  // the two pointers would be noticed.
  a._animationViaObject = std::make_shared<AnimationSettingsObject>();
  a._useViaObjectAnim = true;
  a._clickAnim = Group{{authoredEntry(3)}, {0.5f, 0.5f, 0.5f}};
  a._defaultClickAnim = std::make_shared<AnimationSettingsObject>();
  a._useDefaultClickAnim = false;
  a._stdScale = {2, 2, 2};
  a._stdPos = {10, 20, 0};
  a._stdRotation = Platform::Quaternion(0.7071f, 0, 0.7071f, 0);
  a.controlableByScript = true;
  a.hasScale = true;
  a.hasMovement = true;
  a.hasColor = true;
  a.hasRotation = true;
  const auto& c = t.copyOf(a);
  // Stops the test if the count is wrong, because the next line reads the first group.
  ASSERT_EQ(c._animationsSequence.size(), 1u);
  expectSameGroup(c._animationsSequence[0], a._animationsSequence[0]);
  EXPECT_COPIED_FIELDS(c, a, _animationViaObject, _useViaObjectAnim);
  expectSameGroup(c._clickAnim, a._clickAnim);
  EXPECT_COPIED_FIELDS(c, a, _defaultClickAnim, _useDefaultClickAnim, _stdScale, _stdPos,
                       _stdRotation, controlableByScript, hasScale, hasMovement, hasColor,
                       hasRotation);
}

}  // namespace
