// Every authored field of an interface component reaches a copy made from
// its template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "animation/TweenAppendSequence.hpp"
#include "level/LevelController.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/LayoutElement.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/UIGroup.hpp"
#include "ui/CanvasGroupParticles.hpp"
#include "ui/CornIndicatorController.hpp"
#include "ui/CornIndicatorData.hpp"
#include "ui/HeatBar.hpp"
#include "ui/LevelIndicatorController.hpp"
#include "ui/NonDrawingGraphic.hpp"
#include "ui/ResultCanvasController.hpp"
#include "ui/ResultTapArea.hpp"
#include "ui/ScoreCounter.hpp"
#include "ui/StartLevelButtonController.hpp"
#include "ui/TapArea.hpp"
#include "ui/TapAreaGraphic.hpp"
#include "windows/IWindow.hpp"
#include "windows/WindowManager.hpp"

using namespace Corn::UI;
using Corn::LevelSystem::LevelController;
using CornTest::AuthoredCopy;

namespace {

// The template is filled completely before copyOf runs, and the expectations then read both
// objects, so an assignment moved below the copy would make them disagree. The field list is
// written by hand: a field added to HeatBar is covered only once it is both set and named here.
TEST(AuthoredCopyTest, HeatBar) {
  AuthoredCopy t;
  auto& a = t.authored<Assets::Code::UI::HeatBar>();
  a.bar = t.outside<Platform::Image>();
  a.heatGradient = CornTest::authoredGradient();
  a.levelController = t.outside<Corn::LevelSystem::LevelController>();
  // A plain number needs a value other than the component's default, because a copy that lost the
  // field would hold the default and still compare equal.
  a.maxHeight = 240;
  const auto& c = t.copyOf(a);
  EXPECT_COPIED(c, a, bar);
  // The gradient is compared through its own macro, apart from the pointer and number fields in
  // the list below.
  EXPECT_COPIED_GRADIENT(c, a, heatGradient);
  EXPECT_COPIED_FIELDS(c, a, levelController, maxHeight);
}

// Pointers, a number and a colour all go through one field list here. Each is given a value first,
// since a pointer left null would match a copy that dropped it.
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

// Three components are checked in turn with one AuthoredCopy. Each block sets its fields, copies
// that component and compares before the next begins.
TEST(AuthoredCopyTest, LevelIndicators) {
  AuthoredCopy t;
  auto& icon = t.authored<CornIndicatorController>();
  icon.group = t.outside<Platform::UIGroup>();
  icon.layout = t.outside<Platform::LayoutElement>();
  icon.image = t.outside<Platform::Image>();
  // An empty data object is enough: what matters is that the pointer is not null, as it would be
  // in a copy that lost it.
  icon.data = std::make_shared<CornIndicatorData>();
  EXPECT_COPIED_FIELDS(t.copyOf(icon), icon, group, layout, image, data);

  auto& row = t.authored<LevelIndicatorController>();
  row.cornIndicatorTemplate = t.outside<CornIndicatorController>();
  row.levelController = t.outside<LevelController>();
  row.poolCapacity = 9;
  // One entry keeps the list from being empty, since an empty list would equal that of a copy
  // which never received it.
  row.indicators = {t.outside<CornIndicatorController>()};
  EXPECT_COPIED_FIELDS(t.copyOf(row), row, cornIndicatorTemplate, levelController, poolCapacity,
                       indicators);

  auto& particles = t.authored<CanvasGroupParticles>();
  particles.particleSystem = t.outside<Platform::ParticleSystem>();
  particles.group = t.outside<Platform::UIGroup>();
  EXPECT_COPIED_FIELDS(t.copyOf(particles), particles, particleSystem, group);
}

TEST(AuthoredCopyTest, ResultScreen) {
  AuthoredCopy t;
  auto& a = t.authored<ResultCanvasController>();
  a.windowManager = t.outside<QUOSK::WindowsManager::WindowManager>();
  // The two fades get different durations, so a copy that filled fadeOut from fadeIn would show
  // 0.7 where 0.9 is expected.
  a.fadeIn = {0.7f, CornTest::authoredCurve()};
  a.fadeOut = {0.9f, CornTest::authoredCurve()};
  a.levelController = t.outside<LevelController>();
  a.winGroup = t.outside<Platform::UIGroup>();
  a.failGroup = t.outside<Platform::UIGroup>();
  a.gamePlayTapArea = t.outside<TapArea>();
  const auto& c = t.copyOf(a);
  // The fades are compared member by member: their durations in this list, their curves through
  // the curve macro below.
  EXPECT_COPIED_FIELDS(c, a, windowManager, fadeIn.duration, fadeOut.duration, levelController,
                       winGroup, failGroup, gamePlayTapArea);
  EXPECT_COPIED_CURVE(c, a, fadeIn.alphaCurve);
  EXPECT_COPIED_CURVE(c, a, fadeOut.alphaCurve);

  auto& tap = t.authored<ResultTapArea>();
  tap.resultCanvas = t.outside<ResultCanvasController>();
  EXPECT_COPIED(t.copyOf(tap), tap, resultCanvas);
}

// Three components again share one AuthoredCopy, each copied only after its own fields are set.
TEST(AuthoredCopyTest, TapAreaAndStartButton) {
  AuthoredCopy t;
  auto& area = t.authored<TapArea>();
  area.pointerDownInterceptor = t.outside<Platform::UIGroup>();
  area.pointerUpInterceptor = t.outside<Platform::UIGroup>();
  area.levelController = t.outside<LevelController>();
  area.graphic = t.outside<NonDrawingGraphic>();
  EXPECT_COPIED_FIELDS(t.copyOf(area), area, pointerDownInterceptor, pointerUpInterceptor,
                       levelController, graphic);

  auto& target = t.authored<TapAreaGraphic>();
  target.window = t.outside<QUOSK::WindowsManager::IWindow>();
  EXPECT_COPIED(t.copyOf(target), target, window);

  auto& start = t.authored<StartLevelButtonController>();
  start.button = t.outside<Platform::Button>();
  // The lists differ in length, two objects to disable and one to enable, so a copy that mixed
  // them up could not match. They hold addresses, hence the & on what outside returns for a name.
  start.disableOnClick = {&t.outside("a"), &t.outside("b")};
  start.enableOnClick = {&t.outside("c")};
  start.level = t.outside<LevelController>();
  start.levelLabel = t.outside<Platform::TextLabel>();
  start._tapArea = t.outside<TapArea>();
  EXPECT_COPIED_FIELDS(t.copyOf(start), start, button, disableOnClick, enableOnClick, level,
                       levelLabel, _tapArea);
}

}  // namespace
