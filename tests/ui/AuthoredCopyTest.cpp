// Every authored field of an interface component reaches a copy made from
// its template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "animation/TweenAppendSequence.hpp"
#include "level/LevelController.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TextLabel.hpp"
#include "ui/HeatBar.hpp"
#include "ui/ScoreCounter.hpp"

using CornTest::AuthoredCopy;

namespace {

TEST(AuthoredCopyTest, HeatBar) {
  AuthoredCopy t;
  auto& a = t.authored<Assets::Code::UI::HeatBar>();
  a.bar = t.outside<Platform::Image>();
  a.heatGradient = CornTest::authoredGradient();
  a.levelController = t.outside<Corn::LevelSystem::LevelController>();
  a.maxHeight = 240;
  const auto& c = t.copyOf(a);
  EXPECT_COPIED(c, a, bar);
  EXPECT_COPIED_GRADIENT(c, a, heatGradient);
  EXPECT_COPIED_FIELDS(c, a, levelController, maxHeight);
}

TEST(AuthoredCopyTest, ScoreCounter) {
  AuthoredCopy t;
  auto& a = t.authored<Corn::UI::ScoreCounter>();
  a.scoreValue = t.outside<Platform::TextLabel>();
  a.levelController = t.outside<Corn::LevelSystem::LevelController>();
  a._cornToUpMultiplier = 4;
  a._multiplierHolder = t.outside<Platform::TextLabel>();
  a._bar = t.outside<Platform::Image>();
  a._checkMark = t.outside<Platform::Image>();
  a._doneColor = Platform::Color(0.2f, 0.8f, 0.2f, 1);
  a._fireEffect = t.outside<Platform::ParticleSystem>();
  a._animator = t.outside<QUOSK::Animations::TweenAppendSequence>();
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, scoreValue, levelController, _cornToUpMultiplier, _multiplierHolder,
                       _bar, _checkMark, _doneColor, _fireEffect, _animator);
}

}  // namespace
