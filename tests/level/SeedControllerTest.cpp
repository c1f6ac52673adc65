// Seeds under real contacts: only the character's tagged eating colliders eat
// them; an eaten seed plays its sound when sound is on, then hides and takes
// no further contacts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/physics/Collider.hpp"
#include "support/GameplayScene.hpp"
#include "windows/SettingsController.hpp"

namespace {

using namespace GameplayTest;

// Collects the seeds slice by slice, so those of the front ring come first and a caller can cut
// the list down to them. The slices keep ownership: the pointers are good only while the cob
// exists.
std::vector<SeedController*> seedsOf(CornController* cob) {
  std::vector<SeedController*> out;
  for (const auto& slice : cob->cornGenerator->CornSlices()) {
    for (const auto& s : slice->Seeds()) out.push_back(s.get());
  }
  return out;
}

// canSound is static and outlives a test. Restoring it in TearDown also covers a test that a
// failed ASSERT ends early.
class SeedControllerTest : public testing::Test {
 protected:
  void TearDown() override { SettingsController::canSound = true; }
};

TEST_F(SeedControllerTest, AnEatenSeedSoundsWhenSoundIsOnThenHides) {
  for (bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    SettingsController::canSound = sound;
    GameplayScene game;
    game.seedClip = std::make_shared<Platform::AudioClip>("crunch", 1.0f);
    // The two empty rings between the seeded ones hold the score at 4 for a while, so the later
    // check can tell a second hit on an eaten seed from the next ring.
    game.addLevel({game.cob({.rings = "s..s", .seedsPerRing = 4})});
    game.start();
    ASSERT_TRUE(game.appear());
    ASSERT_TRUE(game.play());
    std::vector<SeedController*> seeds = seedsOf(game.corn());
    ASSERT_EQ(seeds.size(), 8u);
    seeds.resize(4);  // the front ring
    ASSERT_TRUE(game.runUntil([&] { return game.corn()->Score() == 4; }, 30));
    for (SeedController* s : seeds) {
      EXPECT_EQ(s->getComponent<Platform::AudioSource>()->isPlaying(), sound);
      EXPECT_FALSE(s->MeshRenderer()->enabled());
      EXPECT_FALSE(s->getComponent<Platform::Collider>()->enabled());
    }
    game.step(5);
    EXPECT_EQ(game.corn()->Score(), 4) << "a hidden seed takes no further contacts";
  }
}

TEST_F(SeedControllerTest, ContactsWithoutTheCharactersTagChangeNothing) {
  GameplayScene game;
  game.seedClip = std::make_shared<Platform::AudioClip>("crunch", 1.0f);
  game.addLevel({game.cob({.rings = "so.", .seedsPerRing = 4})});
  game.start();
  // Changed before the cob comes into play, so no contact is made with the tag still on.
  game.teeth->gameObject().tag = "Untagged";
  ASSERT_TRUE(game.appear());
  ASSERT_TRUE(game.play());
  Platform::Log::Capture log;
  // Long enough to matter: the test above eats its front ring within the same 30.
  game.step(30);
  EXPECT_EQ(game.corn()->Score(), 0);
  EXPECT_FALSE(game.character->WasHit) << "the obstacle passed too";
  EXPECT_EQ(log.count(Platform::LogLevel::Error, "hit"), 0u);
  for (SeedController* s : seedsOf(game.corn())) {
    EXPECT_TRUE(s->MeshRenderer()->enabled());
    // A clip is set in this test, so silence here means the seed was not hit, not that it had
    // nothing to play.
    EXPECT_FALSE(s->getComponent<Platform::AudioSource>()->isPlaying());
  }
}

}  // namespace
