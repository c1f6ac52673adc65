// The sound manager over the runtime's audio clock: which copy a request
// plays, when a copy stops counting as playing, the per-clip cap, and the
// speed given to every copy. Quarter-second frames make a 1 second clip end
// on a frame boundary.
#include <gtest/gtest.h>

#include <memory>

#include "feedback/SoundManager.hpp"
#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"

namespace {

using namespace Platform;

constexpr float kSoundFrame = 0.25f;

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = scene.createObject("Sounds")->addComponent<SoundManager>();
    manager->audioSources.push_back(makeTemplate("pop", 1.0f, false, 1.0f));
    manager->audioSources.push_back(makeTemplate("hum", 1.0f, true, 0.8f));
  }

  AudioSource* makeTemplate(const char* clip, float length, bool loop, float pitch) {
    GameObject* t = scene.createTemplate(std::string(clip) + " source");
    auto* source = t->addComponent<AudioSource>(std::make_shared<AudioClip>(clip, length));
    source->setLoop(loop);
    source->setPitch(pitch);
    return source;
  }

  AudioSource* copy(size_t i) const {
    return manager->instantiatedAudioSources().at(i).source.get();
  }
  size_t copies() const { return manager->instantiatedAudioSources().size(); }

  Scene scene;
  HeadlessDriver driver{scene, kSoundFrame};
  SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, FirstRequestMakesAPlayingChildCopyWithTheLoopFlagAndSpeed) {
  manager->SoundSpeed(1.5f);
  manager->PlaySound("pop", true);
  ASSERT_EQ(copies(), 1u);
  AudioSource* made = copy(0);
  EXPECT_TRUE(made->isPlaying());
  EXPECT_TRUE(made->loop());
  EXPECT_FLOAT_EQ(made->pitch(), 1.5f);
  EXPECT_EQ(made->gameObject().parent(), &manager->gameObject());
  EXPECT_EQ(manager->playingSoundAudioSourcesList().size(), 1u);
  EXPECT_FALSE(made->gameObject().isTemplate());
}

TEST_F(SoundManagerTest, AnOverlappingRequestMakesAnotherCopyAsTheTemplateHasIt) {
  manager->SoundSpeed(2.0f);
  manager->PlaySound("pop", false);
  driver.step(5);  // past the clip's length: the first copy is idle
  ASSERT_TRUE(manager->playingSoundAudioSourcesList().empty());
  manager->PlaySound("pop", true);  // reuses the idle copy
  ASSERT_EQ(copies(), 1u);
  manager->PlaySound("pop", true);  // the first still counts as playing
  ASSERT_EQ(copies(), 2u);
  EXPECT_TRUE(copy(0)->loop());
  EXPECT_FLOAT_EQ(copy(0)->pitch(), 2.0f);
  EXPECT_FALSE(copy(1)->loop());
  EXPECT_FLOAT_EQ(copy(1)->pitch(), 1.0f);
  EXPECT_TRUE(copy(1)->isPlaying());
}

TEST_F(SoundManagerTest, ALoopingCopyCountsAsPlayingForOneClipLengthThenRestartsFromTheStart) {
  manager->PlaySound("hum", true);
  driver.step(3);
  EXPECT_EQ(manager->playingSoundAudioSourcesList().size(), 1u);
  driver.step(2);
  EXPECT_TRUE(manager->playingSoundAudioSourcesList().empty());
  ASSERT_TRUE(copy(0)->isPlaying());  // still sounding: it loops
  EXPECT_GT(copy(0)->playbackTime(), 0.0f);
  manager->PlaySound("hum", true);
  EXPECT_EQ(copies(), 1u);
  EXPECT_FLOAT_EQ(copy(0)->playbackTime(), 0.0f);
  EXPECT_EQ(manager->playingSoundAudioSourcesList().size(), 1u);
}

TEST_F(SoundManagerTest, AClipNoTemplateHasWarnsAndPlaysNothing) {
  Log::Capture log;
  manager->PlaySound("Pop", false);  // names are case sensitive
  EXPECT_EQ(log.count(LogLevel::Warning, "no audio required"), 1u);
  EXPECT_EQ(copies(), 0u);
  EXPECT_TRUE(manager->playingSoundAudioSourcesList().empty());
}

TEST_F(SoundManagerTest, WritingTheSpeedRepitchesEveryCopyAtOnce) {
  manager->PlaySound("pop", false);
  manager->PlaySound("pop", false);
  manager->PlaySound("hum", false);
  driver.step(5);
  manager->PlaySound("hum", false);  // sounding while the others are idle
  manager->SoundSpeed(0.5f);
  ASSERT_EQ(copies(), 3u);
  for (size_t i = 0; i < copies(); ++i) EXPECT_FLOAT_EQ(copy(i)->pitch(), 0.5f) << i;
  EXPECT_TRUE(copy(2)->isPlaying());
}

TEST_F(SoundManagerTest, RequestsPastTheCapRestartTheCopyThatStartedLongestAgo) {
  manager->maxCopiesPerClip = 3;
  for (int i = 0; i < 3; ++i) {
    manager->PlaySound("pop", false);
    driver.step(1);
  }
  ASSERT_EQ(copies(), 3u);
  manager->PlaySound("pop", false);
  EXPECT_EQ(copies(), 3u);
  EXPECT_FLOAT_EQ(copy(0)->playbackTime(), 0.0f);  // restarted
  EXPECT_GT(copy(1)->playbackTime(), 0.0f);
  manager->PlaySound("pop", false);
  EXPECT_EQ(copies(), 3u);
  EXPECT_FLOAT_EQ(copy(1)->playbackTime(), 0.0f);
  EXPECT_GT(copy(2)->playbackTime(), 0.0f);
  // Other clips have caps of their own.
  manager->PlaySound("hum", false);
  EXPECT_EQ(copies(), 4u);
  // Every start counts once, and each count ends one clip length later.
  EXPECT_EQ(manager->playingSoundAudioSourcesList().size(), 6u);
  driver.step(4);
  EXPECT_TRUE(manager->playingSoundAudioSourcesList().empty());
}

}  // namespace
