// WAV clips and the scene's audio sources on OpenAL (its null output, so the
// tests run on machines without a sound card).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Log.hpp"
#include "platform/Scene.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/desktop/WavLoader.hpp"
#include "platform/openal/AudioDevice.hpp"
#include "platform/openal/OpenAlOutput.hpp"
#include "support/TempFolder.hpp"

namespace {

using namespace Platform;
using namespace Platform::Desktop;

// Returns void because ASSERT_NE leaves the function with a bare return.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A PCM WAV file of `data` (already in the file's sample format).
std::vector<uint8_t> wav(int channels, int rate, int bits, const std::vector<uint8_t>& data) {
  // Builds the bytes one by one, low byte first as WAV demands, so the result doesn't depend on
  // the machine's byte order: 8000 as `u32` gives 40 1F 00 00 in hex.
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
  // the data chunk's header make 36, plus the samples.
  u32(static_cast<uint32_t>(36 + data.size()));
  tag("WAVE");
  tag("fmt ");
  u32(16);
  // Format 1 is uncompressed PCM.
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame below: 8000 Hz in 16-bit stereo gives 32000 and 4.
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  tag("data");
  u32(static_cast<uint32_t>(data.size()));
  for (uint8_t b : data) out.push_back(b);
  return out;
}

// Each test's files live in a folder of its own, gone when the test ends.
class WavLoader : public ::testing::Test {
 protected:
  std::string tempPath(const std::string& name) const { return (tmp / name).string(); }
  CornTest::TempFolder tmp;
};

TEST_F(WavLoader, ReadsPcmAsSixteenBitSamplesKeepingChannelsAndRate) {
  std::string stereo = tempPath("stereo.wav");
  // Two frames of 16-bit stereo: (1000, -1000), (32767, -32768).
  writeFile(stereo, wav(2, 8000, 16, {0xE8, 0x03, 0x18, 0xFC, 0xFF, 0x7F, 0x00, 0x80}));
  auto s = loadWav(stereo);
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->channels, 2);
  EXPECT_EQ(s->frequency, 8000);
  // Samples are signed and low byte first: E8 03 is 1000 and 18 FC is -1000. The channels stay
  // interleaved, so four samples are two frames.
  EXPECT_EQ(s->samples, (std::vector<int16_t>{1000, -1000, 32767, -32768}));
  EXPECT_FLOAT_EQ(s->length(), 2.0f / 8000.0f);

  std::string mono8 = tempPath("mono8.wav");
  // 8-bit WAV samples are unsigned with silence at 128, so they must be shifted as well as
  // widened: 128 becomes 0 and 0 becomes -32768.
  writeFile(mono8, wav(1, 11025, 8, {128, 255, 0}));
  auto m = loadWav(mono8);
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->channels, 1);
  ASSERT_EQ(m->samples.size(), 3u);
  EXPECT_EQ(m->samples[0], 0);
  EXPECT_GT(m->samples[1], 32000);
  EXPECT_EQ(m->samples[2], -32768);

  auto clip = loadAudioClip(stereo);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), std::filesystem::path(stereo).stem().string());
  EXPECT_EQ(clip->channels(), 2);
  // The clip holds floats, each sample divided by 32768, so the largest positive one stays just
  // below 1.
  EXPECT_NEAR(clip->samples()[2], 32767.0f / 32768.0f, 1e-6);
}

TEST_F(WavLoader, BadFilesGiveNothingAndOneLineNamingTheFile) {
  std::string text = tempPath("text.wav");
  writeFile(text, {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'});
  std::string cut = tempPath("cut.wav");
  std::vector<uint8_t> header = wav(1, 8000, 16, {1, 2, 3, 4});
  // 20 bytes end right after the format chunk's header, so the chunk promises 16 bytes that aren't
  // there.
  header.resize(20);
  writeFile(cut, header);
  std::string surround = tempPath("surround.wav");
  // A well-formed file with one frame of three channels; the channel count is what gets it
  // refused.
  writeFile(surround, wav(3, 8000, 16, {0, 0, 0, 0, 0, 0}));
  for (const std::string& path : {tempPath("missing.wav"), text, cut, surround}) {
    // Captured anew for each path, so every bad file must give exactly one line of its own.
    Log::Capture log;
    EXPECT_FALSE(loadWav(path).has_value()) << path;
    ASSERT_EQ(log.entries().size(), 1u) << path;
    EXPECT_NE(log.entries()[0].text.find(path), std::string::npos) << log.entries()[0].text;
  }
}

// Connects a scene to a real device through the output. Members are destroyed in reverse order:
// the scene goes first, then the output, then the device the output refers to.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.open(true));
    scene.service<AudioSystem>().setOutput(&output);
  }
  // Unhooks the output while both it and the scene are alive, so the scene's audio system isn't
  // left with a pointer to a destroyed output.
  void TearDown() override { scene.service<AudioSystem>().setOutput(nullptr); }

  AudioSource* source(std::shared_ptr<const AudioClip> clip) {
    auto* s = scene.createObject("Sound")->addComponent<AudioSource>(std::move(clip));
    // Sound starts just when a test calls play(), which keeps the voice counts exact.
    s->playOnAwake = false;
    return s;
  }

  // Mono at 8000 Hz with every sample at 0.25: tone(2.0f) has 16000 samples. The tests count
  // voices and don't look at the waveform.
  static std::shared_ptr<AudioClip> tone(float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.25f);
    return AudioClip::fromSamples("tone", std::move(samples), 1, 8000);
  }

  OpenAl::AudioDevice device;
  OpenAl::OpenAlOutput output{device};
  Scene scene;
};

TEST_F(SoundTest, SourcesPlayManyAtOnceWithPitchLoopAndVolume) {
  // One clip is shared by all twelve sources, and it is long enough not to run out between the
  // checks.
  auto clip = tone(2.0f);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 12; ++i) sources.push_back(source(clip));
  for (AudioSource* s : sources) s->play();
  EXPECT_EQ(output.playingVoices(), 12u);
  // `playingVoices` is the output's count and `busyVoices` the device's own; checking both shows
  // that stopping a source also frees its voice on the device.
  EXPECT_EQ(device.busyVoices(), 12);

  // A pitch of 0 holds the sound: the voice is kept, paused, until it rises.
  sources[0]->setPitch(0);
  sources[0]->setLoop(true);
  sources[0]->setVolume(0.3f);
  EXPECT_EQ(device.busyVoices(), 12);
  sources[0]->setPitch(1.5f);
  EXPECT_EQ(output.playingVoices(), 12u);

  for (int i = 0; i < 6; ++i) sources[static_cast<size_t>(i)]->stop();
  EXPECT_EQ(output.playingVoices(), 6u);
  EXPECT_EQ(device.busyVoices(), 6);
  // A restart is a new voice in place of the old one.
  sources[6]->play();
  // Source 6 was already playing, so the count stays at six instead of rising to seven.
  EXPECT_EQ(output.playingVoices(), 6u);
}

TEST_F(SoundTest, ClipsWithoutSamplesAndAFullDevicePlaySilently) {
  // This clip knows its length but has no samples, so playing it takes no voice.
  source(std::make_shared<AudioClip>("length only", 1.0f))->play();
  EXPECT_EQ(output.playingVoices(), 0u);

  auto clip = tone(1.0f);
  // Asks for three voices more than the device has: both counts stop at maxVoices, and the surplus
  // plays do no harm to the test.
  for (int i = 0; i < OpenAl::AudioDevice::maxVoices + 3; ++i) source(clip)->play();
  EXPECT_EQ(device.busyVoices(), OpenAl::AudioDevice::maxVoices);
  EXPECT_EQ(output.playingVoices(), static_cast<size_t>(OpenAl::AudioDevice::maxVoices));
}

}  // namespace
