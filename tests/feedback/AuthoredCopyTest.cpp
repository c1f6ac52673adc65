// Every authored field of a feedback component reaches a copy made from its
// template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "feedback/PlacingConfetti.hpp"
#include "feedback/SoundManager.hpp"
#include "feedback/VFX.hpp"
#include "feedback/VFXController.hpp"
#include "feedback/Vibrator.hpp"
#include "feedback/VibratorController.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/TextInputField.hpp"
#include "platform/ui/TextLabel.hpp"
#include "platform/ui/Toggle.hpp"

using namespace QUOSK::Visual;
using CornTest::AuthoredCopy;

namespace {

// The effect and the pool share one AuthoredCopy but are copied separately. A lost field shows up
// only if its authored value differs from the default, so a new field needs a distinct value here
// as well as a place in the compared list.
TEST(AuthoredCopyTest, EffectsAndTheirPool) {
  AuthoredCopy t;
  auto& vfx = t.authored<VFX>();
  vfx.type = VFXtypes::VFXTypes::coinShower;
  vfx.duration = 2.5f;
  // Two entries here and one in paintable, so a copy that mixed the two lists up would not match.
  vfx.PS = {t.outside<Platform::ParticleSystem>(), t.outside<Platform::ParticleSystem>()};
  vfx.paintable = {t.outside<Platform::ParticleSystem>()};
  const auto& vfxCopy = t.copyOf(vfx);
  EXPECT_COPIED_FIELDS(vfxCopy, vfx, type, duration, PS, paintable);

  auto& pool = t.authored<VFXController>();
  pool.VFXPullHolder = &t.outside("holder").transform();
  pool.VFXs = {t.outside<VFX>()};
  pool.DefaultGradient = CornTest::authoredGradient();
  // The copy has to be made after the last field is set, since a later write to the original would
  // not be in it and the comparison would fail.
  const auto& poolCopy = t.copyOf(pool);
  EXPECT_COPIED_FIELDS(poolCopy, pool, VFXPullHolder, VFXs);
  // The gradient goes through its own macro and is left out of the field list above.
  EXPECT_COPIED_GRADIENT(poolCopy, pool, DefaultGradient);
}

TEST(AuthoredCopyTest, PlacingConfetti) {
  AuthoredCopy t;
  auto& a = t.authored<PlacingConfetti>();
  a.camera = t.outside<Platform::Camera>();
  // The named form of outside gives an object by reference, hence the address; the typed form
  // gives a component pointer.
  a.left = &t.outside("left");
  a.right = &t.outside("right");
  a.offset = 0.75f;
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, camera, left, right, offset);
}

TEST(AuthoredCopyTest, SoundManager) {
  AuthoredCopy t;
  auto& a = t.authored<SoundManager>();
  // Two sources, so a copy that kept just the first entry is caught.
  a.audioSources = {t.outside<Platform::AudioSource>(), t.outside<Platform::AudioSource>()};
  a.maxCopiesPerClip = 3;
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, audioSources, maxCopiesPerClip);
}

TEST(AuthoredCopyTest, VibratorController) {
  AuthoredCopy t;
  auto& a = t.authored<QUOSK::Vibrator::VibratorController>();
  a.vibrator = t.outside<QUOSK::Vibrator::Vibrator>();
  a.console = t.outside<Platform::TextLabel>();
  a.timingsField = t.outside<Platform::TextInputField>();
  a.repeat = t.outside<Platform::Toggle>();
  a.play = t.outside<Platform::Button>();
  a.cancel = t.outside<Platform::Button>();
  const auto& c = t.copyOf(a);
  EXPECT_COPIED_FIELDS(c, a, vibrator, console, timingsField, repeat, play, cancel);
}

}  // namespace
