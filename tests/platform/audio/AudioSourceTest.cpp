#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessDriver.hpp"
#include "platform/Log.hpp"
#include "platform/Ref.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"

namespace {

using namespace Platform;

constexpr float kAudioFrame = 0.25f;  // exact in binary: clip ends fall on frame ends

// Writes what the audio system tells its output, one line per call.
class RecordingOutput : public AudioOutput {
 public:
  std::vector<std::string> calls;
  void start(const AudioPlayback& p) override {
    calls.push_back("start " + std::to_string(p.voice) + " " + p.clip->name() + " pitch " +
                    std::to_string(p.pitch));
  }
  void change(const AudioPlayback& p) override {
    calls.push_back("change " + std::to_string(p.voice) + " pitch " + std::to_string(p.pitch) +
                    (p.loop ? " loop" : ""));
  }
  void stop(uint64_t voice) override { calls.push_back("stop " + std::to_string(voice)); }
};

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSource* makeSource(float pitch = 1.0f, bool loop = false) {
    auto* s = scene.createObject("sound")->addComponent<AudioSource>();
    s->playOnAwake = false;
    s->setClip(clip);
    s->setPitch(pitch);
    s->setLoop(loop);
    return s;
  }

  Scene scene;
  HeadlessDriver driver{scene, kAudioFrame};
  std::shared_ptr<AudioClip> clip = std::make_shared<AudioClip>("crunch", 1.0f);
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthAtItsPitchOrForeverWhenLooping) {
  struct Case {
    float pitch;
    bool loop;
    int framesToEnd;  // of a quarter second each, for the 1 second clip
  };
  const Case cases[] = {{1.0f, false, 4}, {2.0f, false, 2}, {0.5f, false, 8}, {2.0f, true, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << (c.loop ? " looping" : ""));
    AudioSource* s = makeSource(c.pitch, c.loop);
    s->play();
    driver.step(c.framesToEnd - 1);
    EXPECT_TRUE(s->isPlaying());
    driver.step(1);
    EXPECT_EQ(s->isPlaying(), c.loop);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
  }
}

// Starts its sound from inside a frame, as game code does.
class PlaysInUpdate : public Component {
 public:
  Ref<AudioSource> source;
  bool go = false;

 protected:
  void update() override {
    if (go) source->play();
    go = false;
  }
};

TEST_F(AudioSourceTest, TheClockIsRealTimeAndFollowsPitchChanges) {
  AudioSource* s = makeSource();
  s->play();
  scene.setTimeScale(0);  // a paused game does not pause its sounds
  driver.step(2);
  EXPECT_FLOAT_EQ(s->playbackTime(), 0.5f);
  s->setPitch(2);
  driver.step(1);
  EXPECT_FALSE(s->isPlaying());

  // The frame a sound starts in was spent before it started.
  auto* starter = s->gameObject().addComponent<PlaysInUpdate>();
  starter->source = s;
  starter->go = true;
  driver.step(1);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->playbackTime(), 0.0f);
  driver.step(2);
  EXPECT_FALSE(s->isPlaying());
}

// Only playing sources are on the scene's clock: one that stops and starts
// again, in any order around the frames, runs once per frame.
TEST_F(AudioSourceTest, ASourceRestartedRunsOnTheClockOncePerFrame) {
  AudioSource* s = makeSource();
  makeSource();  // a silent neighbour
  s->play();
  driver.step(1);
  EXPECT_FLOAT_EQ(s->playbackTime(), 0.25f);
  s->stop();
  s->play();
  driver.step(1);
  EXPECT_FLOAT_EQ(s->playbackTime(), 0.25f);
  s->play();
  s->play();
  driver.step(2);
  EXPECT_FLOAT_EQ(s->playbackTime(), 0.5f);
  driver.step(2);
  EXPECT_FALSE(s->isPlaying());
  s->play();  // after its clip ended on its own
  driver.step(1);
  EXPECT_FLOAT_EQ(s->playbackTime(), 0.25f);
}

TEST_F(AudioSourceTest, TheOutputHearsStartsChangesAndOneStopPerVoice) {
  RecordingOutput out;
  scene.service<AudioSystem>().setOutput(&out);
  AudioSource* s = makeSource();
  s->play();
  s->setPitch(1.5f);
  s->setLoop(true);
  s->setLoop(false);
  s->play();  // a restart is a new voice
  driver.step(3);
  s->setPitch(1.0f);  // not playing: nothing to tell
  s->stop();
  EXPECT_EQ(out.calls,
            (std::vector<std::string>{"start 1 crunch pitch 1.000000", "change 1 pitch 1.500000",
                                      "change 1 pitch 1.500000 loop", "change 1 pitch 1.500000",
                                      "stop 1", "start 2 crunch pitch 1.500000", "stop 2"}));

  // Disabling a playing source and destroying one both end their voices.
  out.calls.clear();
  s->play();
  s->setEnabled(false);
  AudioSource* other = makeSource();
  other->play();
  destroy(&other->gameObject());
  driver.step(1);
  EXPECT_EQ(out.calls, (std::vector<std::string>{"start 3 crunch pitch 1.000000", "stop 3",
                                                 "start 4 crunch pitch 1.000000", "stop 4"}));
  scene.service<AudioSystem>().setOutput(nullptr);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEveryCopyAndBadRequestsAreRefused) {
  GameObject* tmpl = scene.createTemplate("sound template");
  auto* t = tmpl->addComponent<AudioSource>(clip);
  t->setLoop(true);
  t->setPitch(1.25f);
  auto* copy = scene.instantiate(*t);
  EXPECT_TRUE(copy->isPlaying());
  EXPECT_TRUE(copy->loop());
  EXPECT_EQ(copy->pitch(), 1.25f);
  EXPECT_FALSE(t->isPlaying());  // templates never run

  Log::Capture log;
  AudioSource* silent = scene.createObject("no clip")->addComponent<AudioSource>();
  silent->play();
  copy->setPitch(-1);
  copy->setEnabled(false);
  copy->play();
  EXPECT_FALSE(silent->isPlaying());
  EXPECT_FALSE(copy->isPlaying());
  EXPECT_EQ(copy->pitch(), 1.25f);
  EXPECT_EQ(log.entries().size(), 3u);
}

// Sources leave the list without a search (their place is emptied and the
// gaps closed later): the list still reads in enable order, gaps never shown.
TEST_F(AudioSourceTest, TheSourceListKeepsEnableOrderAsSourcesLeaveAndReturn) {
  AudioSystem& audio = scene.service<AudioSystem>();
  std::vector<AudioSource*> s;
  for (int i = 0; i < 5; ++i) s.push_back(makeSource());
  auto listed = [&] {
    return std::vector<AudioSource*>(audio.sources().begin(), audio.sources().end());
  };
  EXPECT_EQ(listed(), s);
  s[1]->setEnabled(false);
  s[3]->setEnabled(false);
  EXPECT_EQ(listed(), (std::vector<AudioSource*>{s[0], s[2], s[4]}));
  s[0]->setEnabled(false);  // more than half empty: closed at once
  s[1]->setEnabled(true);
  EXPECT_EQ(listed(), (std::vector<AudioSource*>{s[2], s[4], s[1]}));
  scene.destroy(&s[2]->gameObject());
  driver.step();
  s[3]->setEnabled(true);
  s[4]->setEnabled(false);
  s[4]->setEnabled(true);
  EXPECT_EQ(listed(), (std::vector<AudioSource*>{s[1], s[3], s[4]}));
}

TEST(AudioClip, LengthComesFromTheSamplesAndBadFormatsGiveAnEmptyClip) {
  auto stereo = AudioClip::fromSamples("beep", std::vector<float>(44100 * 2 + 1), 2, 22050);
  EXPECT_FLOAT_EQ(stereo->length(), 2.0f);
  EXPECT_EQ(stereo->frames(), 44100u);
  Log::Capture log;
  auto bad = AudioClip::fromSamples("bad", std::vector<float>(100), 0, 44100);
  EXPECT_EQ(bad->length(), 0.0f);
  EXPECT_TRUE(bad->samples().empty());
  EXPECT_EQ(log.countContaining("bad"), 1u);
  EXPECT_EQ(AudioClip("negative", -2).length(), 0.0f);
}

}  // namespace
