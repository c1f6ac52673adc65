// Every authored field of the game scene's own components reaches a copy made
// from its template; a field the copy constructor lost would fail here by name.
#include "support/AuthoredCopy.hpp"

#include <gtest/gtest.h>

#include "game/CharacterPose.hpp"
#include "game/GameSounds.hpp"
#include "level/LevelController.hpp"
#include "platform/animator/Animator.hpp"
#include "platform/ui/Button.hpp"

using CornTest::AuthoredCopy;

namespace {

TEST(AuthoredCopyTest, CharacterPoseAndGameSounds) {
  AuthoredCopy t;
  auto& pose = t.authored<Game::CharacterPose>();
  pose.animator = t.outside<Platform::Animator>();
  pose.face = &t.outside("face").transform();
  pose.mouth = &t.outside("mouth").transform();
  EXPECT_COPIED_FIELDS(t.copyOf(pose), pose, animator, face, mouth);

  auto& sounds = t.authored<Game::GameSounds>();
  sounds.level = t.outside<Corn::LevelSystem::LevelController>();
  sounds.buttons = {t.outside<Platform::Button>()};
  sounds.winSound = "fanfare";
  sounds.loseSound = "groan";
  sounds.clickSound = "tick";
  EXPECT_COPIED_FIELDS(t.copyOf(sounds), sounds, level, buttons, winSound, loseSound, clickSound);
}

}  // namespace
