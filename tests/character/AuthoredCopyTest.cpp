// Every authored field of a character component reaches a copy made from its
// template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "character/BlendShapeController.hpp"
#include "character/CharacterController.hpp"
#include "character/ToothController.hpp"
#include "platform/animator/Animator.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SkinnedMeshRenderer.hpp"

using namespace Corn::LevelSystem;
using CornTest::AuthoredCopy;

namespace {

TEST(AuthoredCopyTest, CharacterController) {
  AuthoredCopy t;
  auto& a = t.authored<CharacterController>();
  a.colliders = {t.outside<Platform::SphereCollider>()};
  // Two separate teeth go into this list and a third into the next, so a copy that loses an entry,
  // or fills one list from the other, does not match its source.
  a.teeth = {t.outside<ToothController>(), t.outside<ToothController>()};
  a.dynamicTeeth = {t.outside<ToothController>()};
  a.animator = t.outside<Platform::Animator>();
  // Every state name here differs from the others, as does every fade duration below. A copy
  // constructor that crossed two fields of the same type would therefore fail just like one that
  // skipped a field.
  a.idleStateName = "Rest";
  a.eatStateName = "Chew";
  a.biteStateName = "Snap";
  a.winStateName = "Cheer";
  a.failStateName = "Sulk";
  a.biteFadeDuration = 0.2f;
  a.idleFadeDuration = 0.3f;
  a.winFadeDuration = 0.4f;
  a.failFadeDuration = 0.5f;
  a.additiveEmptyStateName = "None";
  a.preFailStateName = "Wince";
  a.preFailFadeDuration = 0.6f;
  // The curve has a comparison macro of its own, apart from the fields that go through
  // EXPECT_COPIED_FIELDS.
  a.additiveLayerWeight = CornTest::authoredCurve();
  a._hitEffect = {t.outside<Platform::ParticleSystem>()};
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, colliders, teeth, dynamicTeeth, animator, idleStateName, eatStateName,
                       biteStateName, winStateName, failStateName, biteFadeDuration,
                       idleFadeDuration, winFadeDuration, failFadeDuration, additiveEmptyStateName,
                       preFailStateName, preFailFadeDuration);
  EXPECT_COPIED_CURVE(c, a, additiveLayerWeight);
  EXPECT_COPIED(c, a, _hitEffect);
}

TEST(AuthoredCopyTest, TeethAndBlendShapes) {
  AuthoredCopy t;
  auto& tooth = t.authored<ToothController>();
  // The tooth has this one field to check, so it shares its AuthoredCopy with the blend shapes
  // below.
  tooth.renderer = t.outside<Platform::MeshRenderer>();
  EXPECT_COPIED(t.copyOf(tooth), tooth, renderer);

  auto& shapes = t.authored<BlendShapeController>();
  shapes.renderer = t.outside<Platform::SkinnedMeshRenderer>();
  // The three weights differ and lie within 0 to 100, the range the component clamps to, so the
  // copy is expected to match them unchanged.
  shapes.blendWeights = {10, 55, 100};
  const auto& c = t.copyOf(shapes);
  EXPECT_COPIED_FIELDS(c, shapes, renderer, blendWeights);
}

}  // namespace
